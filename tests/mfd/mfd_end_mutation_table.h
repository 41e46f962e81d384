// The end mutation table's dumps: a whole dump of each generation ending in each record kind its
// reader takes (and the documents a record holds), the tails it may end with, the damages put at
// its last record, and the forms the design notes list as reading whole.
#pragma once

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "support/mfd4_dump_builder.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test::end_mutation {

inline constexpr int kDay = 8766;  // 2024-01-01

// The records a dump may end in, by generation (2: the default generation): every template its
// reader takes between documents, and the documents a record holds (a day opening's coupon or
// voucher, a credit voucher's further copy). A template with no ending here fails the table.
enum class eLast {
  kCoupon,
  kVoucher,
  kZ,
  kFiscalMemoryReading,
  kX,
  kCreditVoucher,
  kCreditVoucherCopy,   // default generation: closing on its further copy
  kGerencial,
  kDayOpening,          // generation 4: holding a coupon
  kDayOpeningVoucher,   // generation 4 only
  kCancellation,
  kVoucherCancellation,
  kInterventionEntry,
  kInterventionExit,
  kEcfIdentification,
  kUserIdentification,
  kPowerFailure,
  kHardwareBlock,
  kRecovery,
  kConfigurationEvent,
  kBlocking,            // generation 4 only
  // The default generation's documents with their date in the start stamp.
  kDatedCoupon,
  kDatedVoucher,
  kDatedZ,
  kDatedFiscalMemoryReading,
  kDatedX,
  kDatedCreditVoucher,
  kDatedGerencial,
  kDatedCancellation,
  kDatedInterventionEntry,
};

inline const char* LastName(eLast e) {
  switch (e) {
    case eLast::kCoupon: return "coupon";
    case eLast::kVoucher: return "voucher";
    case eLast::kZ: return "Z reduction";
    case eLast::kFiscalMemoryReading: return "fiscal memory reading";
    case eLast::kX: return "X reading";
    case eLast::kCreditVoucher: return "credit voucher";
    case eLast::kCreditVoucherCopy: return "credit voucher's further copy";
    case eLast::kGerencial: return "gerencial";
    case eLast::kDayOpening: return "day opening";
    case eLast::kDayOpeningVoucher: return "day opening's voucher";
    case eLast::kCancellation: return "cancellation";
    case eLast::kVoucherCancellation: return "voucher cancellation";
    case eLast::kInterventionEntry: return "intervention entry";
    case eLast::kInterventionExit: return "intervention exit";
    case eLast::kEcfIdentification: return "ECF identification";
    case eLast::kUserIdentification: return "user identification";
    case eLast::kPowerFailure: return "power failure";
    case eLast::kHardwareBlock: return "hardware block";
    case eLast::kRecovery: return "memory recovery";
    case eLast::kConfigurationEvent: return "configuration event";
    case eLast::kBlocking: return "blocking notice";
    case eLast::kDatedCoupon: return "dated coupon";
    case eLast::kDatedVoucher: return "dated voucher";
    case eLast::kDatedZ: return "dated Z reduction";
    case eLast::kDatedFiscalMemoryReading: return "dated fiscal memory reading";
    case eLast::kDatedX: return "dated X reading";
    case eLast::kDatedCreditVoucher: return "dated credit voucher";
    case eLast::kDatedGerencial: return "dated gerencial";
    case eLast::kDatedCancellation: return "dated cancellation";
    case eLast::kDatedInterventionEntry: return "dated intervention entry";
  }
  return "";
}

inline std::vector<eLast> LastKinds(int iGeneration) {
  std::vector<eLast> kinds = {eLast::kCoupon,           eLast::kVoucher,           eLast::kZ,
                              eLast::kFiscalMemoryReading, eLast::kX,             eLast::kCreditVoucher,
                              eLast::kGerencial,        eLast::kDayOpening,        eLast::kCancellation,
                              eLast::kVoucherCancellation, eLast::kInterventionEntry, eLast::kInterventionExit,
                              eLast::kEcfIdentification, eLast::kUserIdentification};
  if (iGeneration == 2) {
    for (eLast e : {eLast::kCreditVoucherCopy, eLast::kDatedCoupon, eLast::kDatedVoucher, eLast::kDatedZ,
                    eLast::kDatedFiscalMemoryReading, eLast::kDatedX, eLast::kDatedCreditVoucher,
                    eLast::kDatedGerencial, eLast::kDatedCancellation, eLast::kDatedInterventionEntry}) {
      kinds.push_back(e);
    }
  } else {
    for (eLast e : {eLast::kPowerFailure, eLast::kHardwareBlock, eLast::kRecovery, eLast::kConfigurationEvent}) {
      kinds.push_back(e);
    }
  }
  if (iGeneration == 4) {
    kinds.push_back(eLast::kDayOpeningVoucher);
    kinds.push_back(eLast::kBlocking);
  }
  return kinds;
}

struct stBuilt {
  Bytes data;        // up to the last record's end (and the coupon behind it, when followed)
  size_t nLast = 0;  // where the last record begins
  size_t nEnd = 0;   // where it ends
  int iFirstCoo = 0, iLastCoo = 0;  // the documents the dump holds, for a header naming its range
  std::vector<stMfdSpan> spans;     // the builder's ledger of field ranges
};

inline stMfdItem Product(int64_t llPrice) {
  stMfdItem item;
  item.sTax = "Ta";
  item.llUnitPrice = llPrice;
  item.sDescription = "PRODUTO";
  return item;
}

// Where a printer's header and the default generation's text header name a range's COOs.
inline constexpr size_t kPrinterFirstCooAt = 69, kPrinterLastCooAt = 76;
inline constexpr size_t kTextFirstCooAt = 9, kTextLastCooAt = 15;

// The start of every dump of the tables: a whole dump's header (a range download's with bRange),
// the identifications and, in generation 4, a configuration record on the table's day.
inline void StartDump(CMfd4DumpBuilder& b, bool bRange = false) {
  b.Header(bRange ? '2' : '4').EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
  b.SetMovementDay(kDay);
  b.ConfigurationEvent();
}
inline void StartDump(CMfdDumpBuilder& b, bool bRange = false) {
  if (b.Generation() == eMfdGeneration::Gen3) {
    b.Gen3Header(bRange ? '2' : '4');
  } else if (bRange) {
    b.FileHeader('M', 0, 'C');
  } else {
    b.FileHeader('M', 2, 'D', 4032024, 4032024);
  }
  b.EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
}

// The whole dump ending in last; bRange: its header names the COOs it holds, as a range download's;
// bFollowed: a coupon follows it, so that it stands in the middle of the dump.
inline stBuilt Build(int iGeneration, eLast last, bool bRange = false, bool bFollowed = false) {
  const int d = kDay;
  stBuilt out;
  std::vector<int> coos;
  if (iGeneration == 4) {
    CMfd4DumpBuilder b;
    StartDump(b, bRange);
    const size_t nDocuments = b.Size();
    // Paid on a linked means, which the credit voucher names.
    b.BeginCupom({d, 30000}).Item(Mfd4Sold("1001", 1000, 1000, 'a')).Payment(2, 1000).EndCupom({d, 30050});
    if (last == eLast::kDayOpening || last == eLast::kDayOpeningVoucher) {
      b.ReductionZ({d, 70000}, {d, 70001});
      b.SetMovementDay(d + 1);
    }
    if (last == eLast::kVoucherCancellation) {
      b.BeginVoucher({d, 30500}).VoucherItem(1, 700).VoucherPayment(1, 700).EndVoucher({d, 30550});
    }
    out.nLast = b.Size();
    switch (last) {
      case eLast::kCoupon:
        b.BeginCupom({d, 31000}).Item(Mfd4Sold("1002", 1000, 500, 'a')).Payment(1, 500).EndCupom({d, 31050});
        break;
      case eLast::kVoucher:
        b.BeginVoucher({d, 31000}).VoucherItem(1, 700).VoucherPayment(1, 700).EndVoucher({d, 31050});
        break;
      case eLast::kZ: b.ReductionZ({d, 70000}, {d, 70001}); break;
      case eLast::kFiscalMemoryReading: b.FiscalMemoryReading({d, 60000}, {d, 60001}); break;
      case eLast::kX: b.XReading({d, 60000}, {d, 60001}); break;
      case eLast::kCreditVoucher: {
        stMfd4Credit credit;
        credit.lines.push_back({1993, 1, "CARTAO 1234"});
        b.CreditVoucher({d, 31000}, {d, 31050}, credit);
        break;
      }
      case eLast::kGerencial: {
        stMfd4Gerencial report;
        report.lines.push_back({1993, 1, "LINHA", ""});
        b.Gerencial({d, 31000}, {d, 31050}, report);
        break;
      }
      case eLast::kDayOpening:
        b.DayOpening({d + 1, 28800}).Item(Mfd4Sold("1001", 1000, 1000, 'a')).Payment(1, 1000).EndCupom({d + 1, 28801});
        break;
      case eLast::kDayOpeningVoucher:
        b.VoucherDayOpening({d + 1, 28800}).VoucherItem(1, 700).VoucherPayment(1, 700).EndVoucher({d + 1, 28801});
        break;
      case eLast::kCancellation: b.CancelLastCoupon({d, 31000}, {d, 31050}); break;
      case eLast::kVoucherCancellation: {
        stMfd4CancelledVoucher voucher;
        voucher.iCoo = b.Counters().iCoo;  // the voucher's
        voucher.iGnf = b.Counters().iGnf;
        voucher.llTotal = 700;
        voucher.slots.push_back({0, 700});
        voucher.payments.push_back({1, 700, true});
        b.CancelLastVoucher({d, 31000}, {d, 31050}, voucher);
        break;
      }
      case eLast::kInterventionEntry: b.InterventionEntry({d, 60000}, {d, 60001}); break;
      case eLast::kInterventionExit: b.InterventionExit({d, 60000}, {d, 60001}); break;
      case eLast::kEcfIdentification: b.EcfIdentification({d, 60000}); break;
      case eLast::kUserIdentification: b.UserIdentification({d, 60000}); break;
      case eLast::kPowerFailure: b.PowerFailure({d, 60000}); break;
      case eLast::kHardwareBlock: b.HardwareBlock(1, 2, "ABCD", 3); break;
      case eLast::kRecovery: b.Recovery(1); break;
      case eLast::kConfigurationEvent: b.ConfigurationEvent(); break;
      case eLast::kBlocking: b.BlockingNotice(1); break;
      default: break;
    }
    out.nEnd = b.Size();
    if (bFollowed) {
      const int iDay = b.MovementDay();
      b.BeginCupom({iDay, 80000}).Item(Mfd4Sold("1003", 1000, 300, 'a')).Payment(1, 300).EndCupom({iDay, 80050});
    }
    for (const stMfd4LedgerRecord& rec : b.Ledger().records) {
      if (rec.llOffset >= nDocuments && rec.iTemplate >= 1 && rec.iTemplate <= 13) {
        coos.push_back(rec.iCoo);
      }
    }
    out.data = b.Data();
    out.spans = b.Ledger().spans;
  } else {
    CMfdDumpBuilder b(iGeneration == 3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
    StartDump(b, bRange);
    const size_t nDocuments = b.Ledger().documents.size();
    b.BeginCupom({d, 30000}).Item(Product(1000)).Payment(3, 1000).EndCupom({d, 30050});
    if (last == eLast::kDayOpening) b.ReducaoZ({d, 70000}, {d, 70001});
    if (last == eLast::kVoucherCancellation) {
      b.BeginNaoFiscal({d, 30500}).NfItem(1, 700).Payment(1, 700).EndNaoFiscal({d, 30550});
    }
    out.nLast = b.Size();
    const bool bDated = last >= eLast::kDatedCoupon;
    const stMfdStamp start{d, bDated ? 31000 : 31000, bDated}, end{d, 31050};
    switch (last) {
      case eLast::kCoupon:
      case eLast::kDatedCoupon:
        b.BeginCupom(start).Item(Product(500)).Payment(1, 500).EndCupom(end);
        break;
      case eLast::kVoucher:
      case eLast::kDatedVoucher:
        b.BeginNaoFiscal(start).NfItem(1, 700).Payment(1, 700).EndNaoFiscal(end);
        break;
      case eLast::kZ:
      case eLast::kDatedZ:
        b.ReducaoZ({d, 70000, bDated}, {d, 70001});
        break;
      case eLast::kFiscalMemoryReading:
      case eLast::kDatedFiscalMemoryReading:
        b.LeituraMemoriaFiscal({d, 60000, bDated}, {d, 60001});
        break;
      case eLast::kX:
      case eLast::kDatedX:
        b.LeituraX({d, 60000, bDated}, {d, 60001});
        break;
      case eLast::kCreditVoucher:
      case eLast::kDatedCreditVoucher:
        b.CreditVoucher(start, end, 1, 1, {"CARTAO 1234"});
        break;
      case eLast::kCreditVoucherCopy: b.CreditVoucher(start, end, 1, 1, {"CARTAO 1234"}, 1); break;
      case eLast::kGerencial:
      case eLast::kDatedGerencial:
        b.Gerencial(start, end, 1, {"LINHA"});
        break;
      case eLast::kDayOpening: b.DayOpening({d + 1, 28800}, {d + 1, 28801}); break;
      case eLast::kCancellation:
      case eLast::kDatedCancellation:
        b.CancelLastCupom(start, end);
        break;
      case eLast::kVoucherCancellation: b.CancelLastNaoFiscal(start, end); break;
      case eLast::kInterventionEntry:
      case eLast::kDatedInterventionEntry:
        b.InterventionEntry({d, 60000, bDated}, {d, 60001});
        break;
      case eLast::kInterventionExit: b.InterventionExit({d, 60000}, {d, 60001}); break;
      case eLast::kEcfIdentification: b.EcfIdentification({d, 60000}); break;
      case eLast::kUserIdentification: b.UserIdentification({d, 60000}); break;
      case eLast::kPowerFailure: b.PowerFailure(d, 60000); break;
      case eLast::kHardwareBlock: b.HardwareBlock(1, 2, "ABCD", 3); break;
      case eLast::kRecovery: b.Recovery(1); break;
      case eLast::kConfigurationEvent: b.ConfigurationEvent(); break;
      default: break;
    }
    out.nEnd = b.Size();
    if (bFollowed) {
      const int iDay = b.MovementDay();
      b.BeginCupom({iDay, 80000}).Item(Product(300)).Payment(1, 300).EndCupom({iDay, 80050});
    }
    for (size_t i = nDocuments; i < b.Ledger().documents.size(); ++i) coos.push_back(b.Ledger().documents[i].counters.iCoo);
    out.data = b.Data();
    out.spans = b.Ledger().spans;
  }
  if (bRange && !coos.empty()) {
    out.iFirstCoo = coos.front();
    out.iLastCoo = coos.back();
    const bool bText = iGeneration == 2;
    const int iDigits = bText ? 6 : 7;
    char szCoo[16];
    std::snprintf(szCoo, sizeof szCoo, "%0*d", iDigits, out.iFirstCoo);
    out.data.replace(bText ? kTextFirstCooAt : kPrinterFirstCooAt, iDigits, szCoo);
    std::snprintf(szCoo, sizeof szCoo, "%0*d", iDigits, out.iLastCoo);
    out.data.replace(bText ? kTextLastCooAt : kPrinterLastCooAt, iDigits, szCoo);
  }
  return out;
}

struct stTail {
  const char* szName;
  Bytes bytes;
  bool bRange = false;  // behind a dump whose header names its range
};

// The tails a dump ends with: the marker, erased memory and zeros (which generation 4, without a
// zero end word, reads behind the marker only) where the dump names no range, and the range
// download's end pattern where it does.
inline std::vector<stTail> Tails(int iGeneration) {
  const Bytes kZeros(64, '\0'), kErased(64, '\xFF');
  std::vector<stTail> tails = {
      {"KO and zeros", Bytes("KO") + kZeros},
      {"erased memory", kErased},
  };
  tails.push_back(iGeneration == 4 ? stTail{"KO and erased memory", Bytes("KO") + kErased} : stTail{"zeros", kZeros});
  tails.push_back({"the range's end pattern", Bytes("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12) + kZeros, true});
  return tails;
}

enum class eDamage { kCut, kLost1, kLost2, kPutErased, kPutZeros };
inline constexpr eDamage kDamages[] = {eDamage::kCut, eDamage::kLost1, eDamage::kLost2, eDamage::kPutErased,
                                eDamage::kPutZeros};
inline const char* DamageName(eDamage e) {
  switch (e) {
    case eDamage::kCut: return "cut";
    case eDamage::kLost1: return "one byte lost";
    case eDamage::kLost2: return "two bytes lost";
    case eDamage::kPutErased: return "FF FF put";
    case eDamage::kPutZeros: return "two zeros put";
  }
  return "";
}

inline Bytes Damaged(const Bytes& data, size_t nAt, eDamage e) {
  Bytes out = data;
  switch (e) {
    case eDamage::kCut: out.resize(nAt); break;
    case eDamage::kLost1: out.erase(nAt, 1); break;
    case eDamage::kLost2: out.erase(nAt, 2); break;
    case eDamage::kPutErased: out.insert(nAt, Bytes("\xFF\xFF")); break;
    case eDamage::kPutZeros: out.insert(nAt, Bytes(2, '\0')); break;
  }
  return out;
}

struct stRun {
  bool bWhole = false;
  std::vector<std::string> calls;
};

// One case of the table: which dump, which tail, which damage, and where (bytes before the
// last record's end; a cut keeps the bytes before that place).
struct stCase {
  int iGeneration;
  eLast last;
  size_t nTail;  // in Tails(iGeneration)
  eDamage damage;
  size_t nFromEnd;
};

inline std::string CaseName(const stCase& c) {
  return "generation " + std::to_string(c.iGeneration) + ", last " + LastName(c.last) + ", " +
         Tails(c.iGeneration)[c.nTail].szName + ", " + DamageName(c.damage) + " " + std::to_string(c.nFromEnd) +
         " bytes before its end";
}

// The listed forms (design notes, "Damaged forms that read whole"), each by its name there.
inline constexpr const char* kListedText = "a text that ends at its zero byte";
inline constexpr const char* kListedClosing = "the closing fields, fill behind";
inline constexpr const char* kListedGerencialBody = "a report body that looks ahead for its end";
inline constexpr const char* kListedCancellationBlock = "a generation 4 cancellation's 1955 block";
inline constexpr const char* kListedEventFields = "a device event's fields";
inline constexpr const char* kListedGen3IdentificationCut = "a generation 3 identification cut short, fill behind";
inline constexpr const char* kListedItemUnitAndCode = "an item's unit and code behind its tax code";

inline Bytes CaseDump(const stCase& c) {
  const stTail tail = Tails(c.iGeneration)[c.nTail];
  const stBuilt built = Build(c.iGeneration, c.last, tail.bRange);
  return Damaged(built.data, built.data.size() - c.nFromEnd, c.damage) + tail.bytes;
}

// Where a damage falls in the last record, from the record's own bytes: in a text that ends at
// its zero byte (the byte in front of it and the terminator included), or in the closing fields
// (from the end template of documents 1 to 11, 1149 to 1159, on), or in a Relatório Gerencial's
// body, which looks up to 14 bytes on for its end.
inline bool bInText(const Bytes& record, size_t nAt) {
  size_t nRun = 0;
  int iLetters = 0;
  for (size_t i = 0; i < record.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(record[i]);
    if (b != 0) {
      ++nRun;
      if (std::isalnum(b) || b == ' ') ++iLetters;
      continue;
    }
    const size_t nStart = i - nRun;
    if (iLetters >= 2 && nAt + 1 >= nStart && nAt <= i + 1) return true;
    nRun = 0;
    iLetters = 0;
  }
  return false;
}

// An empty separated text (template 1951 and its terminator alone) that took bytes in front of its
// terminator: generation 4 readings and reports carry one.
inline bool bInEmptyText(const Bytes& record, size_t nAt) {
  return nAt >= 2 && nAt < record.size() && record[nAt] == '\0' && record.compare(nAt - 2, 2, "\x9F\x07") == 0;
}

inline size_t ClosingBytes(const Bytes& record) {
  for (size_t i = record.size() - 1; i-- > 2;) {
    const int iWord = static_cast<uint8_t>(record[i]) | static_cast<uint8_t>(record[i + 1]) << 8;
    if (iWord >= 1149 && iWord <= 1159) return record.size() - i;
  }
  return 0;
}

// Where byte nAt of the record lies in an item's head (flags, tax code, unit, code), from the
// builder's ledger: -1 outside one, else the byte's place in it. A head is no text, though its
// bytes run on into the description's without a zero.
inline int ItemHeadPlace(const stBuilt& built, size_t nRecord, size_t nAt) {
  for (const stMfdSpan& span : built.spans) {
    if (span.eKind == eMfdSpan::kItemHead && nRecord + nAt >= span.llOffset &&
        nRecord + nAt < span.llOffset + span.llLength) {
      return static_cast<int>(nRecord + nAt - span.llOffset);
    }
  }
  return -1;
}

// The listed form of a damage at byte nAt of a record of the kind last (its bytes from its
// template word to its end, from nRecord in the built dump), or nullptr; bLast: the record ends
// the data, fill behind it.
inline const char* ListedFormAt(int iGeneration, eLast last, const stBuilt& built, size_t nRecord, const Bytes& record,
                                size_t nAt, eDamage damage, bool bLast = true) {
  const bool bFillBehind = bLast || damage == eDamage::kCut;
  // An event is fixed fields only, its text among them: no zero byte ends it.
  if (last == eLast::kPowerFailure || last == eLast::kHardwareBlock || last == eLast::kRecovery ||
      last == eLast::kBlocking) {
    return kListedEventFields;
  }
  const int iHeadPlace = ItemHeadPlace(built, nRecord, nAt);
  // Behind the flags and the tax code's first byte: bytes lost, or erased words put among packed
  // digits, shift the unit and the code, which nothing bounds but their domains.
  if (iHeadPlace >= 2 && damage != eDamage::kCut && damage != eDamage::kPutZeros) return kListedItemUnitAndCode;
  if (bInText(record, nAt) && iHeadPlace < 0) return kListedText;
  if (iGeneration == 4 && bInEmptyText(record, nAt)) return kListedText;
  if (bFillBehind && record.size() - nAt <= ClosingBytes(record)) return kListedClosing;
  if (last == eLast::kGerencial) return kListedGerencialBody;
  if (iGeneration == 4 && (last == eLast::kCancellation || last == eLast::kVoucherCancellation) &&
      (damage == eDamage::kPutErased || damage == eDamage::kPutZeros)) {
    return kListedCancellationBlock;
  }
  // Neither identification of generation 3 ends on a template: the fill completes its fields.
  if (bFillBehind && iGeneration == 3 && (last == eLast::kEcfIdentification || last == eLast::kUserIdentification) &&
      (damage == eDamage::kCut || damage == eDamage::kLost1 || damage == eDamage::kLost2)) {
    return kListedGen3IdentificationCut;
  }
  return nullptr;
}

inline const char* ListedForm(const stCase& c) {
  const stBuilt built = Build(c.iGeneration, c.last, Tails(c.iGeneration)[c.nTail].bRange);
  const Bytes record = built.data.substr(built.nLast);
  return ListedFormAt(c.iGeneration, c.last, built, built.nLast, record, record.size() - c.nFromEnd, c.damage);
}


}  // namespace norvane::test::end_mutation
