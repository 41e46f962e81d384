// The journal's day held before any file is made of it: first on its own, document by document
// (a closed coupon's subtotal is its items', its net total its subtotal less its discount plus
// its surcharge, and what was paid covers it; a voucher's subtotal is its items'; no document
// is left neither closed nor cancelled, one of 0,00 closed only with an item left in it; a
// cancelled one's subtotal and net, when the printer gave them, are its contents'), then against
// the printer's own figures of its reduction, a cancelled document counted by what it holds. A reply lost during the day (a command
// done although it answered busy, a query refused) leaves the journal short or wrong, and only
// these show it. The first fault is named; the day is marked so that no file is ever made of it
// from the journal (the printer's memories still give them).
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "frame/library_log.h"
#include "journal/fiscal_journal.h"
#include "journal/journal_arithmetic.h"
#include "mirror/mirror_text.h"

namespace norvane {

namespace {

// The day's figures as the journal holds them. A sum beyond 64 bits marks bOverflow.
struct stJournalDay {
  int32_t iLastCoo = 0;
  int32_t iLastCcf = 0;
  int32_t iCcfGapAfter = 0;  // a coupon's CCF after which the next one skips (0: none)
  bool bCoupons = false;
  int64_t llGross = 0;
  int64_t llCancellations = 0;
  int64_t llDiscounts = 0;
  int64_t llSurcharges = 0;
  int64_t llNonFiscalCancellations = 0;
  int64_t llNonFiscalDiscounts = 0;
  int64_t llNonFiscalSurcharges = 0;
  std::map<std::string, int64_t> payments;
  int64_t llCouponsNet = 0;  // the net totals of the coupons not cancelled
  bool bDocumentCancelled = false;  // the document the next records belong to
  // A cancelled document is counted from what it holds, once its items are walked: its items
  // (those wholly cancelled left out) less its discount plus its surcharge.
  stJournalDocument cancelled{};
  int64_t llCancelledItems = 0;
  bool bOverflow = false;

  void Add(int64_t& llSum, int64_t llAmount) {
    if (!bAdd64(llSum, llAmount, llSum)) bOverflow = true;
  }
};

std::string TrimmedName(const char* szName) {
  std::string sName(szName);
  while (!sName.empty() && sName.back() == ' ') sName.pop_back();
  return sName;
}

// A totaliser of a repeated name (an "LX") takes the place of the first: the record order is
// no order of COOs, their highest is the day's last document.
void NoteCoo(stJournalDay& day, int32_t iCoo) {
  if (iCoo > day.iLastCoo) day.iLastCoo = iCoo;
}

// The cancelled document just walked: the net of what it holds is cancelled whole, as the
// printer takes back what its totals got of it (so a value the journal lost shows).
void EndCancelledDocument(stJournalDay& day) {
  if (!day.bDocumentCancelled) return;
  day.bDocumentCancelled = false;
  stJournalDocument d = day.cancelled;
  d.llSubtotal = day.llCancelledItems;
  int64_t llNet = 0;
  if (!bDocumentNetTotal(d, llNet)) day.bOverflow = true;
  day.Add(d.iCcf != 0 ? day.llCancellations : day.llNonFiscalCancellations, llNet);
}

void NoteDocument(stJournalDay& day, const stJournalDocument& d) {
  EndCancelledDocument(day);
  NoteCoo(day, d.iCoo);
  const bool bFiscal = d.iCcf != 0;
  stSubtotalAdjustments adjustments;
  if (!bSubtotalAdjustments(d, adjustments)) day.bOverflow = true;
  const int64_t llDiscount = adjustments.llDiscount;
  const int64_t llSurcharge = adjustments.llSurcharge;
  day.bDocumentCancelled = d.cCancelled == 'S';
  day.cancelled = d;
  day.llCancelledItems = 0;
  // A surcharge given and then cancelled stays among the surcharges (and the gross sales) and
  // counts as a cancellation; a cancelled document's net is counted at its end.
  const int64_t llCancelled = d.llCancelledSurcharges;
  if (bFiscal && !day.bDocumentCancelled) day.Add(day.llCouponsNet, d.llNetTotal);
  if (bFiscal) {
    if (day.bCoupons && d.iCcf != day.iLastCcf + 1 && day.iCcfGapAfter == 0) {
      day.iCcfGapAfter = day.iLastCcf;
    }
    day.bCoupons = true;
    day.iLastCcf = d.iCcf;
    day.Add(day.llGross, llSurcharge);
    day.Add(day.llGross, d.llCancelledSurcharges);
    day.Add(day.llDiscounts, llDiscount);
    day.Add(day.llSurcharges, llSurcharge);
    day.Add(day.llSurcharges, d.llCancelledSurcharges);
    day.Add(day.llCancellations, llCancelled);
  } else {
    day.Add(day.llNonFiscalDiscounts, llDiscount);
    day.Add(day.llNonFiscalSurcharges, llSurcharge);
    day.Add(day.llNonFiscalSurcharges, d.llCancelledSurcharges);
    day.Add(day.llNonFiscalCancellations, llCancelled);
  }
}

void NoteItem(stJournalDay& day, const stJournalItem& item, bool bFiscal) {
  if (day.bDocumentCancelled && item.cCancelled != 'S') day.Add(day.llCancelledItems, item.llNetTotal);
  // What the cancellation took: the whole item, or the part of a partial one, and a surcharge
  // cancelled (which stays among the surcharges).
  int64_t llCancelled = item.cCancelled == 'S' ? item.llNetTotal : item.llCancelledValue;
  day.Add(llCancelled, item.llCancelledSurcharges);
  if (!bFiscal) {
    day.Add(day.llNonFiscalDiscounts, item.llDiscount);
    day.Add(day.llNonFiscalSurcharges, item.llSurcharge);
    day.Add(day.llNonFiscalSurcharges, item.llCancelledSurcharges);
    day.Add(day.llNonFiscalCancellations, llCancelled);
    return;
  }
  // Sold as the printer sold it: quantity times price, rounded or truncated as it was.
  int64_t llSold = 0;
  if (!bItemNetTotal(item.iQuantity, item.llUnitPrice, item.cRounding, item.cQuantityDecimals,
                     item.cPriceDecimals, llSold)) {
    day.bOverflow = true;
  }
  day.Add(day.llGross, llSold);
  day.Add(day.llGross, item.llSurcharge);
  day.Add(day.llGross, item.llCancelledSurcharges);
  day.Add(day.llDiscounts, item.llDiscount);
  day.Add(day.llSurcharges, item.llSurcharge);
  day.Add(day.llSurcharges, item.llCancelledSurcharges);
  day.Add(day.llCancellations, llCancelled);
}

void NotePayment(stJournalDay& day, const stJournalPayment& payment) {
  // A cancelled document gives its payments back to their forms.
  if (day.bDocumentCancelled) return;
  int64_t llPaid = 0;
  if (!bSub64(payment.llAmount, payment.llCancelledAmount, llPaid)) day.bOverflow = true;
  day.Add(day.payments[TrimmedName(payment.szName)], llPaid);
}

std::string Differs(const char* szFigure, int64_t llJournal, int64_t llPrinter) {
  return std::string(szFigure) + ": jornada " + MirrorAmountText(llJournal) + ", impressora " +
         MirrorAmountText(llPrinter);
}

std::string CounterDiffers(const char* szFigure, int32_t iJournal, int32_t iPrinter) {
  char sz[128];
  std::snprintf(sz, sizeof sz, "%s: jornada %06d, impressora %06d", szFigure,
                static_cast<int>(iJournal), static_cast<int>(iPrinter));
  return sz;
}

// The first figure in which the two days differ; "" when none does.
std::string FirstDisagreement(const stJournalDay& day, const stPrinterDayFigures& printer) {
  if (day.bOverflow) return "Soma da jornada fora do limite de 64 bits";
  if (day.iLastCoo > printer.iLastCoo) {
    return CounterDiffers("COO do \xFAltimo documento do dia", day.iLastCoo, printer.iLastCoo);
  }
  if (day.bCoupons && day.iCcfGapAfter != 0) {
    return CounterDiffers("CCF: cupom fiscal ausente da jornada ap\xF3s o CCF", day.iCcfGapAfter,
                          day.iCcfGapAfter + 1);
  }
  if (day.bCoupons && day.iLastCcf != printer.iCcf) {
    return CounterDiffers("CCF do \xFAltimo cupom fiscal do dia", day.iLastCcf, printer.iCcf);
  }
  // The coupons' net totals against the printer's gross sale less its cancellations and
  // discounts (its gross holds the surcharges).
  int64_t llPrinterNet = 0;
  if (!bSub64(printer.llGross, printer.llCancellations, llPrinterNet) ||
      !bSub64(llPrinterNet, printer.llDiscounts, llPrinterNet)) {
    return "Valores da impressora fora do limite de 64 bits";
  }
  if (day.llCouponsNet != llPrinterNet) {
    return Differs("Total l\xEDquido dos cupons", day.llCouponsNet, llPrinterNet) +
           " (venda bruta " + MirrorAmountText(printer.llGross) + " - cancelamentos " +
           MirrorAmountText(printer.llCancellations) + " - descontos " +
           MirrorAmountText(printer.llDiscounts) + ")";
  }
  struct stFigure {
    const char* szName;
    int64_t llJournal;
    int64_t llPrinter;
  };
  const stFigure kFigures[] = {
      {"Venda bruta", day.llGross, printer.llGross},
      {"Cancelamentos", day.llCancellations, printer.llCancellations},
      {"Descontos", day.llDiscounts, printer.llDiscounts},
      {"Acr\xE9scimos", day.llSurcharges, printer.llSurcharges},
      {"Cancelamentos n\xE3o fiscais", day.llNonFiscalCancellations,
       printer.llNonFiscalCancellations},
      {"Descontos n\xE3o fiscais", day.llNonFiscalDiscounts, printer.llNonFiscalDiscounts},
      {"Acr\xE9scimos n\xE3o fiscais", day.llNonFiscalSurcharges, printer.llNonFiscalSurcharges},
  };
  for (const stFigure& figure : kFigures) {
    if (figure.llJournal != figure.llPrinter) {
      return Differs(figure.szName, figure.llJournal, figure.llPrinter);
    }
  }
  // Each form of the printer's table, then a form the journal holds that the table does not.
  std::map<std::string, int64_t> journalForms = day.payments;
  for (const stPrinterDayFigures::stPaymentTotal& form : printer.payments) {
    const std::string sName = TrimmedName(form.sName.c_str());
    int64_t llJournal = 0;
    if (auto it = journalForms.find(sName); it != journalForms.end()) {
      llJournal = it->second;
      journalForms.erase(it);
    }
    if (llJournal != form.llAmount) {
      return Differs(("Meio de pagamento " + sName).c_str(), llJournal, form.llAmount);
    }
  }
  for (const auto& [sName, llAmount] : journalForms) {
    if (llAmount != 0) {
      return Differs(("Meio de pagamento " + sName + " (fora da tabela da impressora)").c_str(),
                     llAmount, 0);
    }
  }
  return {};
}

// One document as the walk gathers it: its record, then its items and payments. Its faults
// are known once the next document (or the day's end) comes.
struct stDocumentHold {
  bool bAny = false;
  stJournalDocument d{};
  int64_t llItems = 0;  // the items' net totals, those wholly cancelled left out
  bool bLiveItem = false;  // an item not wholly cancelled, whatever its value
  int64_t llPaid = 0;   // the payments less what was cancelled of them
  bool bOverflow = false;
};

std::string DocumentName(const stJournalDocument& d) {
  char sz[96];
  if (d.iCcf != 0) {
    std::snprintf(sz, sizeof sz, "Cupom fiscal COO %06d (CCF %06d)", static_cast<int>(d.iCoo),
                  static_cast<int>(d.iCcf));
  } else {
    std::snprintf(sz, sizeof sz, "Comprovante n\xE3o fiscal COO %06d", static_cast<int>(d.iCoo));
  }
  return sz;
}

// What a cancelled document does not hold of itself; "" when it holds. Its figures are the
// ones the printer gave before the cancellation (its subtotal and net), when they were read: a
// value or adjustment the journal lost shows against them.
std::string CancelledDocumentFault(const stDocumentHold& h) {
  const stJournalDocument& d = h.d;
  if (d.llNetTotal == 0) return {};
  const std::string sName = DocumentName(d) + " (cancelado)";
  stJournalDocument held = d;
  held.llSubtotal = h.llItems;
  int64_t llNet = 0;
  if (h.bOverflow || !bDocumentNetTotal(held, llNet)) {
    return sName + ": soma fora do limite de 64 bits";
  }
  if (d.llSubtotal != 0 && d.llSubtotal != h.llItems) {
    return sName + ": subtotal " + MirrorAmountText(d.llSubtotal) + ", soma dos itens " +
           MirrorAmountText(h.llItems);
  }
  if (d.llNetTotal != llNet) {
    return sName + ": total l\xEDquido " + MirrorAmountText(d.llNetTotal) +
           ", itens - desconto + acr\xE9scimo " + MirrorAmountText(llNet);
  }
  return {};
}

// What the document does not hold of itself; "" when it holds.
std::string DocumentFault(const stDocumentHold& h) {
  const stJournalDocument& d = h.d;
  if (d.cCancelled == 'S') return CancelledDocumentFault(h);
  const std::string sName = DocumentName(d);
  if (h.bOverflow) return sName + ": soma fora do limite de 64 bits";
  int64_t llNet = 0;
  if (!bDocumentNetTotal(d, llNet)) return sName + ": soma fora do limite de 64 bits";
  // Closed, a document carries the net total the printer gave. One with an item whose own
  // figures come to 0,00 (0,001 x 0,01) closed with 0,00; one with no item left is never
  // closed: the printer refuses it, and the Z settles one it finds open.
  if (d.llNetTotal == 0 && (!h.bLiveItem || h.llItems != 0 || llNet != 0)) {
    return sName + ": nem fechado nem cancelado";
  }
  if (d.llSubtotal != h.llItems) {
    return sName + ": subtotal " + MirrorAmountText(d.llSubtotal) + ", soma dos itens " +
           MirrorAmountText(h.llItems);
  }
  if (d.llNetTotal != llNet) {
    return sName + ": total l\xEDquido " + MirrorAmountText(d.llNetTotal) +
           ", subtotal - desconto + acr\xE9scimo " + MirrorAmountText(llNet);
  }
  // The change is no payment record: what was paid is at least the net total.
  if (d.iCcf != 0 && h.llPaid < d.llNetTotal) {
    return sName + ": pago " + MirrorAmountText(h.llPaid) + ", menos que o total l\xEDquido " +
           MirrorAmountText(d.llNetTotal);
  }
  return {};
}

// Each record of the day into the document being gathered; the first fault is kept.
struct stDayHold {
  stDocumentHold doc;
  std::string sFault;

  void EndDocument() {
    if (doc.bAny && sFault.empty()) sFault = DocumentFault(doc);
    doc = stDocumentHold{};
  }
  void Note(int iTag, const stJournalDocument& d, const stJournalItem& item,
            const stJournalPayment& payment) {
    switch (iTag) {
      case 'M':
      case 'S':
        EndDocument();
        doc.bAny = true;
        doc.d = d;
        break;
      case 'A':
      case 'P':
        if (item.cCancelled != 'S') {
          doc.bLiveItem = true;
          if (!bAdd64(doc.llItems, item.llNetTotal, doc.llItems)) doc.bOverflow = true;
        }
        break;
      case 'L':
        if (!bAdd64(doc.llPaid, payment.llAmount, doc.llPaid) ||
            !bSub64(doc.llPaid, payment.llCancelledAmount, doc.llPaid)) {
          doc.bOverflow = true;
        }
        break;
      default:
        break;
    }
  }
};

}  // namespace

template <class Note>
void CFiscalJournal::WalkDay(Note&& note) {
  iOpenJournal();
  for (int iTag = iFirstRecord(); iTag != 0; iTag = iNextRecord()) {
    note(iTag, stDocument, stItem, stPayment, stTotaliser);
  }
  // The document still open in the working journal, read as its flush would write it (the
  // journal is left as it is).
  std::string sOpen;
  if (bIsWorkingJournal() && bComposeFlush(sOpen)) {
    const uint8_t* pb = reinterpret_cast<const uint8_t*>(sOpen.data());
    for (size_t nAt = 0; nAt < sOpen.size();) {
      const uint8_t bTag = pb[nAt];
      const size_t nBody = JournalRecordBodySize(bTag);
      if (nBody == 0 || nAt + 1 + nBody > sOpen.size()) break;
      stJournalDocument d{};
      stJournalItem item{};
      stJournalPayment payment{};
      if (bTag == 'M' || bTag == 'S') DecodeJournalDocument(pb + nAt + 1, d);
      if (bTag == 'A' || bTag == 'P') DecodeJournalItem(pb + nAt + 1, item);
      if (bTag == 'L') DecodeJournalPayment(pb + nAt + 1, payment);
      note(bTag, d, item, payment, stJournalTotaliser{});
      nAt += 1 + nBody;
    }
  }
  CloseJournal();
}

std::string CFiscalJournal::HoldDayTogether() {
  stDayHold hold;
  WalkDay([&](int iTag, const stJournalDocument& d, const stJournalItem& item,
              const stJournalPayment& payment, const stJournalTotaliser&) {
    hold.Note(iTag, d, item, payment);
  });
  hold.EndDocument();
  return hold.sFault;
}

bool CFiscalJournal::bOpenCoupon(stOpenCoupon& coupon) {
  iOpenJournal();
  ReadDocument();
  const bool bOpen = m_eMode == eOpenMode::kWorking && stDocument.iCoo != 0 &&
                     stDocument.iCcf != 0 && stDocument.cCancelled != 'S' &&
                     stDocument.llNetTotal == 0;
  if (bOpen) {
    coupon = stOpenCoupon{};
    coupon.iCoo = stDocument.iCoo;
    coupon.iCcf = stDocument.iCcf;
    ReadFirstPayment();
    for (int32_t i = 0; stPayment.szName[0] != 0 && i < kJournalDocumentPayments; ++i) {
      coupon.payments.push_back(
          {TrimmedName(stPayment.szName), stPayment.llAmount - stPayment.llCancelledAmount});
      if (!bReadNextPayment()) break;
    }
  }
  CloseJournal();
  return bOpen;
}

std::string CFiscalJournal::HoldDayAgainst(const stPrinterDayFigures& printer) {
  ReadHeader();
  std::string sWhy;
  // A day without its opening gives no file anyway; the generation says so. One the printer
  // opened whose date was not read says why here, for every file.
  if (stHeader.szDayDate[0] == 0) {
    if (stHeader.iInconsistent == kMarkDayOpening) {
      sWhy = std::string("Jornada marcada como inconsistente durante o dia: ") +
             JournalMarkCause(stHeader.iInconsistent);
    }
    return sWhy;
  }
  int32_t iMark = kMarkPrinterFigures;
  if (stHeader.iInconsistent != kMarkNone) {
    sWhy = std::string("Jornada marcada como inconsistente durante o dia: ") +
           JournalMarkCause(stHeader.iInconsistent);
  } else if (bOwedLeft()) {
    // A record still owed is one the printer never told, as an untold reply: no file.
    iMark = kMarkOwedAtReduction;
    sWhy = std::string("Jornada marcada como inconsistente na Redu\xE7\xE3o Z: ") +
           JournalMarkCause(kMarkOwedAtReduction);
  } else if (sWhy = HoldDayTogether(); !sWhy.empty()) {
    sWhy = "Jornada n\xE3o se sustenta: " + sWhy;
    iMark = kMarkDayItself;
  } else {
    stJournalDay day;
    WalkDay([&](int iTag, const stJournalDocument& d, const stJournalItem& item,
                const stJournalPayment& payment, const stJournalTotaliser& totaliser) {
      switch (iTag) {
        case 'M':
        case 'S':
          NoteDocument(day, d);
          break;
        case 'A':
        case 'P':
          NoteItem(day, item, iTag == 'A');
          break;
        case 'L':
          NotePayment(day, payment);
          break;
        case 'T':
          // The reduction's own record carries the next COO; it is no document of the day.
          if (std::strcmp(totaliser.szName, "RZ") != 0) NoteCoo(day, totaliser.iCoo);
          break;
        default:
          break;
      }
    });
    EndCancelledDocument(day);
    sWhy = FirstDisagreement(day, printer);
    if (!sWhy.empty()) sWhy = "Jornada n\xE3o confere com a impressora: " + sWhy;
  }
  if (sWhy.empty()) return sWhy;
  LibraryLogf("Jornada: dia de %s sem arquivos: %s", szJournalPath, sWhy.c_str());
  iOpenJournal();
  if (bBeginRecording()) MarkDay(iMark);
  CloseJournal();
  return sWhy;
}

}  // namespace norvane
