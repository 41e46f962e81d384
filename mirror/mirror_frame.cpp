// The frame of every detail-tape document in the mirror: header, consumer lines and footer, in
// the three layouts. One renderer per record kind; the layout descriptor says what differs.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "mirror/mirror_writer.h"
#include "platform/env.h"

namespace norvane {

namespace {

// Also bounds the issue line's COOi and COOf. The modulus does not follow a layout's digit count:
// 1234567 leaves 234567 whatever iCounterDigits is.
constexpr int64_t kCounterModulus = 1000000;  // COO, CCF, GNF, GRG: six digits kept
constexpr int kShortCounterDigits = 4;        // CER, CDC, CFC, NFC
constexpr int64_t kShortCounterModulus = 10000;
constexpr int kIssueCounterDigits = 6;
constexpr int kVersionDigits = 2;
constexpr int64_t kVersionModulus = 100;

constexpr int kIdValueColumns = 20;   // a registration right-aligned after its label
// A label of five characters and its 20-column value take 25; these 31 complete a line of 56.
constexpr int kIdLineTail = 31;       // blanks closing a registration line of layouts A and B
// 25 + 6 + 25 = 56: two registrations fill the line, which leaves no place for an IM.
constexpr int kCompactIdGap = 6;      // between the CNPJ and the IE on the compact line
// Counted from zero. The label (9), the date with its blanks (12 + 1) and the time with its blanks
// (10 + 1) add up to 33, so for ordinary dates the fill before COOi= comes out as zero.
constexpr int kIssueCooColumn = 33;   // the issue line's COO fields start here

constexpr size_t kGroupedCodeA = 36;  // a layout A code: six groups of six characters
constexpr size_t kCodeGroup = 6;
constexpr int kCodeGroups = 6;
// GroupedCode needs at least two pairs to have a middle to widen; with one character it would form
// no group at all (1 / 2 = 0) and the character would be lost.
constexpr size_t kGroupedMin = 4;     // shorter codes of layout B are printed as they are
// 37 characters make 18 groups with 17 blanks, 54 columns, still short of 56. From 38 on the
// number of groups is worked out from the width instead; at 38 both ways agree on 19 pairs and 56
// columns.
constexpr size_t kPairsMax = 37;      // up to here layout B cuts a code into pairs
// 18 columns of grand total, 17 of kept operator and one blank use 36 of 56, which leaves 20 for
// date and time at the right edge.
constexpr size_t kGrandTotalMax = 18;

constexpr size_t kBrandModelColumns = 24;  // layout B: brand and model share a line up to this
// Tied to kKeptOperatorColumns: "OPR:" and 12 characters make 16, within the 17 columns. An
// operator of 14 let through as short would make the unsigned subtraction in
// RenderIdentificationFlow wrap round to a huge fill.
constexpr size_t kShortOperatorMax = 12;   // a longer operator takes a line of its own
constexpr int kKeptOperatorColumns = 17;   // a short operator behind the grand total

// The accented letters are single bytes, written as hex escapes, so a text's size in bytes is also
// its width in columns; UTF-8 literals would throw off the centring and padding.
constexpr const char* kNotFiscal = "N\xC3O \xC9 DOCUMENTO FISCAL";
constexpr const char* kVoucherTitle = "COMPROVANTE N\xC3O-FISCAL";
// The literal is split after \xD3 because a hex escape takes in all hex digits that follow, and
// the D of DIGO is one. The credit voucher's titles are split for the same reason.
constexpr const char* kItemHeading =
    "ITEM C\xD3" "DIGO          DESCRI\xC7\xC3O                          ";

// Consulted for the two grouped forms of RenderCodeLine. A listed type gets its line even with an
// empty code, then made of blanks; the as-is form does not ask and goes by the code alone.
bool bPrintsCodeLine(int32_t iType) {
  return iType == kMirrorDocCoupon || iType == kMirrorDocVoucher || iType == kMirrorDocReduction;
}

bool bEndsWithBR(int32_t iType) {
  return iType == kMirrorDocXReading || iType == kMirrorDocCoupon ||
         iType == kMirrorDocReduction || iType == kMirrorDocCouponCancel ||
         iType == kMirrorDocMemoryReading;
}

std::string Counter(int32_t iValue, int iDigits) {
  return MirrorCounterText(iValue, iDigits, kCounterModulus);
}

std::string ShortCounter(int32_t iValue) {
  return MirrorCounterText(iValue, kShortCounterDigits, kShortCounterModulus);
}

// The version label and the software version, each part in two digits.
std::string VersionText(int8_t cMajor, int8_t cMinor, int8_t cRelease) {
  return "VERS\xC3O:" + MirrorCounterText(cMajor, kVersionDigits, kVersionModulus) + "." +
         MirrorCounterText(cMinor, kVersionDigits, kVersionModulus) + "." +
         MirrorCounterText(cRelease, kVersionDigits, kVersionModulus);
}

std::string Joined(std::string_view sA, std::string_view sB) {
  std::string s(sA);
  s.append(sB);
  return s;
}

// A registration formed as its label and the value right-aligned in 20 columns.
std::string IdField(std::string_view sLabel, std::string_view sValue) {
  std::string s(sLabel);
  // The difference is taken as int and held at zero, since a value over 20 characters would
  // otherwise become a huge size_t. Such a value follows its label directly.
  s.append(static_cast<size_t>(std::max<int>(0, kIdValueColumns - static_cast<int>(sValue.size()))),
           ' ');
  s.append(sValue);
  return s;
}

// Layout B: a code of 38 to 55 characters in 57 - n groups joined by single blanks, the first and
// last groups sharing the rest of the division; 4 to 37 characters in pairs, the last of three
// for an odd length, with the blanks that fill the line put in the middle.
std::string GroupedCode(std::string_view sCode, int iWidth) {
  // Expects 4 to iWidth - 1 characters, which RenderCodeLine checks before the call. At iWidth + 1
  // characters the number of groups below would be zero and the division by it undefined.
  size_t n = sCode.size();
  std::string sGrouped;
  if (n > kPairsMax) {
    // k groups need k - 1 blanks, so n + k - 1 = iWidth gives this count and the result fills the
    // line exactly. For 40 characters in 56 columns k = 17, g = 2 and r = 6: the first and last
    // groups take 5 each, the 15 between them 2 each, and 40 + 16 blanks = 56.
    size_t k = static_cast<size_t>(iWidth) + 1 - n;
    size_t g = n / k;
    size_t r = n % k;
    size_t nAt = 0;
    for (size_t i = 0; i < k; ++i) {
      size_t nSize = g;
      if (i == 0) nSize += r / 2;
      // r - r / 2 rather than r / 2 again, so that an odd rest is not lost: 39 characters give r =
      // 3, the first group 3 characters and the last 4.
      if (i == k - 1) nSize += r - r / 2;
      if (i > 0) sGrouped.push_back(' ');
      sGrouped.append(sCode.substr(nAt, nSize));
      nAt += nSize;
    }
    return sGrouped;
  }
  size_t k = n / 2;
  for (size_t i = 0; i < k; ++i) {
    if (i > 0) sGrouped.push_back(' ');
    sGrouped.append(sCode.substr(2 * i, (i == k - 1 && n % 2 != 0) ? 3 : 2));
  }
  // The cut is the middle rounded down to an even position. 37 characters give 54 columns, t = 27
  // and then 26, and f = 2 blanks go in after the ninth pair; 4 characters give "AB CD", t = 2 and
  // f = 51.
  size_t t = sGrouped.size() / 2;
  if (t % 2 != 0) --t;
  size_t f = static_cast<size_t>(std::max<int>(0, iWidth - static_cast<int>(sGrouped.size())));
  return sGrouped.substr(0, t) + std::string(f, ' ') + sGrouped.substr(t);
}

}  // namespace

// --- Argument blocks ---
// A missing block reads as one filled with zeros.

template <typename tDocId>
CMirrorWriter::stDocIdView CMirrorWriter::DocIdView(const tDocId* pId) {
  // One zeroed block per block type, static so that it outlives the view returned. Reading it in
  // place of a null pointer spares the code below any further test.
  static const tDocId kEmpty{};
  if (pId == nullptr) pId = &kEmpty;
  stDocIdView view;
  // The number of company lines comes from the array in the block itself, so layouts with
  // different counts can share this code; asCompanyLine in the view has to hold the largest of
  // them.
  view.iCompanyLines = static_cast<int>(std::size(pId->szCompanyLine));
  for (int i = 0; i < view.iCompanyLines; ++i) {
    view.asCompanyLine[i] = SlotText(pId->szCompanyLine[i]);
  }
  view.sCnpj = SlotText(pId->szCnpj);
  view.sIe = SlotText(pId->szIe);
  view.sIm = SlotText(pId->szIm);
  view.iFirstCoo = pId->iFirstCoo;
  view.iLastCoo = pId->iLastCoo;
  if constexpr (requires { pId->iIdLineMode; }) view.iIdLineMode = pId->iIdLineMode;
  return view;
}

template <typename tConsumer>
CMirrorWriter::stConsumerView CMirrorWriter::ConsumerView(const tConsumer* pConsumer) {
  static const tConsumer kEmpty{};
  if (pConsumer == nullptr) pConsumer = &kEmpty;
  stConsumerView view;
  // A consumer block without this flag leaves the view's default. The flag travels with the
  // consumer although it governs the registration lines, which is why RenderIdLinesCentred is
  // given the consumer too.
  if constexpr (requires { pConsumer->bBareIdLabels; }) {
    view.bBareIdLabels = pConsumer->bBareIdLabels != 0;
  }
  view.sId = SlotText(pConsumer->szConsumerId);
  view.sName = SlotText(pConsumer->szConsumerName);
  view.sAddress = SlotText(pConsumer->szConsumerAddress);
  view.sAddress2 = SlotText(pConsumer->szConsumerAddress2);
  return view;
}

template <typename tCounters>
CMirrorWriter::stCountersView CMirrorWriter::CountersView(const tCounters* pCounters) {
  static const tCounters kEmpty{};
  if (pCounters == nullptr) pCounters = &kEmpty;
  stCountersView view;
  view.iCoo = pCounters->iCoo;
  view.iCcf = pCounters->iCcf;
  view.iGnf = pCounters->iGnf;
  view.iGrg = pCounters->iGrg;
  view.iCer = pCounters->iCer;
  view.iCdc = pCounters->iCdc;
  view.iCfc = pCounters->iCfc;
  view.iNfc = pCounters->iNfc;
  return view;
}

CMirrorWriter::stFooterIdView CMirrorWriter::FooterIdView(const stMirrorFooterId* pId) {
  static const stMirrorFooterId kEmpty{};
  if (pId == nullptr) pId = &kEmpty;
  stFooterIdView view;
  view.sModel = SlotText(pId->szModel);
  view.sBrand = SlotText(pId->szBrand);
  view.sEcfType = SlotText(pId->szEcfType);
  view.sEcfNumber = SlotText(pId->szEcfNumber);
  view.sStoreNumber = SlotText(pId->szStoreNumber);
  view.sSerial = SlotText(pId->szSerial);
  view.cVersionMajor = pId->cVersionMajor;
  view.cVersionMinor = pId->cVersionMinor;
  view.cVersionRelease = pId->cVersionRelease;
  return view;
}

CMirrorWriter::stStamp CMirrorWriter::StampOf(int32_t iDay, int32_t iSeconds, int32_t iDaylight) {
  stStamp stamp;
  stamp.sDate = MirrorDateText(iDay);
  stamp.sTime = MirrorTimeText(iSeconds);
  // The mark lengthens the time by one character. On the COO line this moves the second counter
  // one column to the right, while the right-aligned COO stays in place.
  if (iDaylight != 0) stamp.sTime.push_back('V');
  return stamp;
}

// --- Lines ---

CMirrorLine CMirrorWriter::NewLine() { return CMirrorLine(szMirrorLine, sizeof szMirrorLine); }

// Hands over the one member buffer that NewLine forms its lines in. A line has to be appended
// before the next NewLine, which starts in the same memory, so two lines cannot be built side by
// side.
void CMirrorWriter::AppendFormed() { AppendLine(szMirrorLine); }

void CMirrorWriter::AppendBlankLine(const stMirrorLayout& layout) {
  NewLine().Blanks(layout.iWidth);
  AppendFormed();
}

void CMirrorWriter::AppendRule(const stMirrorLayout& layout) {
  FillChars(szMirrorLine, '-', layout.iWidth + 1);
  AppendFormed();
}

void CMirrorWriter::AppendCentred(const stMirrorLayout& layout, std::string_view sText) {
  NewLine().Text(CenteredText(sText, layout.iWidth, ' '));
  AppendFormed();
}

void CMirrorWriter::AppendPadded(const stMirrorLayout& layout, std::string_view sLabel,
                                 std::string_view sText) {
  NewLine().Text(sLabel).Text(sText).PadTo(layout.iWidth);
  AppendFormed();
}

// --- Header ---

void CMirrorWriter::RenderDocHeaderA(int32_t iType, const stMirrorDocIdA* pId,
                                     const stMirrorConsumer* pConsumer,
                                     const stMirrorCountersA* pCounters, int32_t iDay,
                                     int32_t iSeconds, int32_t iDaylight,
                                     const char* szHeaderText) {
  // The views and the stamp are temporaries that last until this call has returned, so
  // RenderDocHeader may use them by reference but must not keep them.
  RenderDocHeader(kMirrorLayoutA, iType, DocIdView(pId), ConsumerView(pConsumer),
                  CountersView(pCounters), StampOf(iDay, iSeconds, iDaylight), szHeaderText);
}

void CMirrorWriter::RenderDocHeaderB(int32_t iType, const stMirrorDocIdB* pId,
                                     const stMirrorConsumer* pConsumer,
                                     const stMirrorCountersBC* pCounters, int32_t iDay,
                                     int32_t iSeconds, int32_t iDaylight,
                                     const char* szHeaderText) {
  RenderDocHeader(kMirrorLayoutB, iType, DocIdView(pId), ConsumerView(pConsumer),
                  CountersView(pCounters), StampOf(iDay, iSeconds, iDaylight), szHeaderText);
}

void CMirrorWriter::RenderDocHeaderC(int32_t iType, const stMirrorDocIdC* pId,
                                     const stMirrorConsumerC* pConsumer,
                                     const stMirrorCountersBC* pCounters, int32_t iDay,
                                     int32_t iSeconds, int32_t iDaylight,
                                     const char* szHeaderText) {
  RenderDocHeader(kMirrorLayoutC, iType, DocIdView(pId), ConsumerView(pConsumer),
                  CountersView(pCounters), StampOf(iDay, iSeconds, iDaylight), szHeaderText);
}

// Prints what the types share first, then the lines of the type; an unknown type still gets the
// shared part. Differences between layouts are read from the descriptor, not from tests on which
// layout it is.
void CMirrorWriter::RenderDocHeader(const stMirrorLayout& layout, int32_t iType,
                                    const stDocIdView& id, const stConsumerView& consumer,
                                    const stCountersView& counters, const stStamp& stamp,
                                    const char* szHeaderText) {
  std::string_view sText = ArgumentText(szHeaderText, static_cast<size_t>(layout.iWidth));
  for (int i = 0; i < layout.iHeaderBlankLines; ++i) AppendBlankLine(layout);
  for (int i = 0; i < id.iCompanyLines; ++i) {
    // Lines 1 and 3 are printed even when empty.
    if (i == 0 || i == 2 || !id.asCompanyLine[i].empty()) {
      AppendCentred(layout, id.asCompanyLine[i]);
    }
  }
  if (layout.bCentredIdLines) {
    RenderIdLinesCentred(layout, id, consumer);
  } else {
    RenderIdLines(layout, id);
  }
  AppendRule(layout);
  if (layout.bDetailTapeTitle) {
    AppendCentred(layout, "FITA-DETALHE");
    RenderIssueLine(layout, id);
  }

  switch (iType) {
    case kMirrorDocXReading:
      RenderCooLine(layout, stamp, counters, eMirrorCounter::kNone);
      AppendCentred(layout, "LEITURA X");
      // An X reading without text gets a blank line in its place, so its header has the same
      // number of lines either way; the voucher and the report drop the line instead.
      if (sText.empty()) {
        AppendBlankLine(layout);
      } else {
        AppendCentred(layout, sText);
      }
      break;
    case kMirrorDocCoupon:
      RenderCooLine(layout, stamp, counters, eMirrorCounter::kCcf);
      RenderConsumer(layout, consumer);
      AppendCentred(layout, "CUPOM FISCAL");
      NewLine().Text(kItemHeading);
      AppendFormed();
      NewLine().Text(layout.szQuantityHeading);
      AppendFormed();
      AppendRule(layout);
      break;
    case kMirrorDocVoucher:
      RenderCooLine(layout, stamp, counters, eMirrorCounter::kGnf);
      RenderConsumer(layout, consumer);
      AppendCentred(layout, kNotFiscal);
      AppendCentred(layout, kVoucherTitle);
      if (!sText.empty()) AppendCentred(layout, sText);
      AppendBlankLine(layout);
      break;
    case kMirrorDocReport:
      RenderCooLine(layout, stamp, counters, eMirrorCounter::kGnf);
      NewLine()
          .Text("GRG:")
          .Text(Counter(counters.iGrg, layout.iCounterDigits))
          .Blanks(layout.iReportCountersGap)
          .Text("CER:")
          .Text(ShortCounter(counters.iCer))
          .PadTo(layout.iReportCountersWidth);
      AppendFormed();
      AppendCentred(layout, kNotFiscal);
      AppendCentred(layout, "RELAT\xD3RIO GERENCIAL");
      if (!sText.empty()) AppendCentred(layout, sText);
      if (layout.bReportBlankLine) AppendBlankLine(layout);
      break;
    case kMirrorDocCreditVoucher:
      RenderCooLine(layout, stamp, counters, eMirrorCounter::kGnf);
      // This flag decides two things: where the CDC stands and, further down, whether the header
      // text is printed. With a centred CDC the text is left out.
      if (layout.bCdcCentred) {
        AppendCentred(layout, Joined("CDC:", ShortCounter(counters.iCdc)));
      } else {
        AppendPadded(layout, "CDC:", ShortCounter(counters.iCdc));
      }
      RenderConsumer(layout, consumer);
      AppendCentred(layout, kNotFiscal);
      AppendCentred(layout, "COMPROVANTE CR\xC9" "DITO OU");
      AppendCentred(layout, "D\xC9" "BITO");
      if (!layout.bCdcCentred && !sText.empty()) AppendCentred(layout, sText);
      break;
    case kMirrorDocReduction:
      RenderCooLine(layout, stamp, counters, eMirrorCounter::kNone);
      AppendCentred(layout, "REDU\xC7\xC3O Z");
      break;
    case kMirrorDocCouponCancel:
      RenderCooLine(layout, stamp, counters, layout.eCouponCancelCounter);
      RenderConsumer(layout, consumer);
      AppendCentred(layout, "CUPOM FISCAL");
      AppendCentred(layout, "CANCELAMENTO");
      AppendBlankLine(layout);
      break;
    case kMirrorDocVoucherCancel:
      // Only whether the text is empty matters: a reversal has one, a cancellation none.
      if (sText.empty()) {
        RenderCooLine(layout, stamp, counters, layout.eVoucherCancelCounter);
        RenderConsumer(layout, consumer);
        AppendCentred(layout, kVoucherTitle);
        AppendCentred(layout, "CANCELAMENTO");
      } else {
        RenderCooLine(layout, stamp, counters, eMirrorCounter::kGnf);
        RenderConsumer(layout, consumer);
        AppendCentred(layout, kNotFiscal);
        AppendCentred(layout, kVoucherTitle);
        AppendCentred(layout, layout.szReversalTitle);
      }
      AppendBlankLine(layout);
      break;
    case kMirrorDocMemoryReading:
      RenderCooLine(layout, stamp, counters, eMirrorCounter::kNone);
      AppendCentred(layout, "LEITURA MEM\xD3RIA FISCAL");
      break;
    default:
      break;  // no document lines
  }
}

void CMirrorWriter::RenderIdLines(const stMirrorLayout& layout, const stDocIdView& id) {
  // The single line has room for two registrations, so an IM forces the long form, as does a mode
  // other than 0.
  if (layout.bCompactIdLine && id.iIdLineMode == 0 && id.sIm.empty()) {
    NewLine().Text(IdField("CNPJ:", id.sCnpj)).Blanks(kCompactIdGap).Text(IdField("IE  :", id.sIe));
    AppendFormed();
    return;
  }
  NewLine().Text(IdField("CNPJ:", id.sCnpj)).Blanks(kIdLineTail);
  AppendFormed();
  NewLine().Text(IdField("IE  :", id.sIe)).Blanks(kIdLineTail);
  AppendFormed();
  if (!id.sIm.empty()) {
    NewLine().Text(IdField("IM  :", id.sIm)).Blanks(kIdLineTail);
    AppendFormed();
  }
}

void CMirrorWriter::RenderIdLinesCentred(const stMirrorLayout& layout, const stDocIdView& id,
                                         const stConsumerView& consumer) {
  if (consumer.bBareIdLabels) {
    AppendCentred(layout, "CNPJ:");
    AppendCentred(layout, "IE  :");
    AppendCentred(layout, "IM  :");
    return;
  }
  AppendCentred(layout, IdField("CNPJ:", id.sCnpj));
  // In mode 0 without an IM the IE line is printed even when empty. Otherwise an empty IE or IM
  // drops its line, so mode 1 with neither leaves the CNPJ alone.
  if (id.iIdLineMode == 0 && id.sIm.empty()) {
    AppendCentred(layout, IdField("IE  :", id.sIe));
    return;
  }
  if (!id.sIe.empty()) AppendCentred(layout, IdField("IE  :", id.sIe));
  if (!id.sIm.empty()) AppendCentred(layout, IdField("IM  :", id.sIm));
}

void CMirrorWriter::RenderIssueLine(const stMirrorLayout& layout, const stDocIdView& id) {
  // The issue time is the clock at the moment of rendering, not the stamp of the document, so
  // rendering the same record again later gives a different line.
  stLocalTime now = Env()->Now();
  char szDate[48];
  char szTime[48];
  std::snprintf(szDate, sizeof szDate, "%02d/%02d/%04d  ", now.iDay, now.iMonth, now.iYear);
  std::snprintf(szTime, sizeof szTime, "%02d:%02d:%02d  ", now.iHour, now.iMinute, now.iSecond);
  CMirrorLine line = NewLine();
  line.Text("Emiss\xE3o: ").Text(szDate).Text(" ").Text(szTime).Text(" ");
  line.Blanks(kIssueCooColumn - line.Length())
      .Text("COOi=")
      .Text(MirrorCounterText(id.iFirstCoo, kIssueCounterDigits, kCounterModulus))
      .Text(" COOf=")
      .Text(MirrorCounterText(id.iLastCoo, kIssueCounterDigits, kCounterModulus))
      .PadTo(layout.iWidth);
  AppendFormed();
}

void CMirrorWriter::RenderCooLine(const stMirrorLayout& layout, const stStamp& stamp,
                                  const stCountersView& counters, eMirrorCounter eSecond) {
  CMirrorLine line = NewLine();
  line.Text(stamp.sDate).Text(" ").Text(stamp.sTime);
  switch (eSecond) {
    case eMirrorCounter::kNone:
      break;
    case eMirrorCounter::kCcf:
      line.Text("  CCF:").Text(Counter(counters.iCcf, layout.iCounterDigits));
      break;
    case eMirrorCounter::kGnf:
      line.Text("  GNF:").Text(Counter(counters.iGnf, layout.iCounterDigits));
      break;
    case eMirrorCounter::kCfc:
      line.Text("  CFC:").Text(ShortCounter(counters.iCfc));
      break;
    case eMirrorCounter::kNfc:
      line.Text("  NFC:").Text(ShortCounter(counters.iNfc));
      break;
  }
  line.RightAt(Joined("COO:", Counter(counters.iCoo, layout.iCounterDigits)), layout.iWidth);
  AppendFormed();
}

// --- Consumer lines ---

void CMirrorWriter::RenderConsumerA(const stMirrorConsumer* pConsumer) {
  RenderConsumer(kMirrorLayoutA, ConsumerView(pConsumer));
}

void CMirrorWriter::RenderConsumerB(const stMirrorConsumer* pConsumer) {
  RenderConsumer(kMirrorLayoutB, ConsumerView(pConsumer));
}

void CMirrorWriter::RenderConsumerC(const stMirrorConsumerC* pConsumer) {
  RenderConsumer(kMirrorLayoutC, ConsumerView(pConsumer));
}

// Empty fields leave no line, so a null or zeroed block prints nothing at all and the header or
// footer closes up around it.
void CMirrorWriter::RenderConsumer(const stMirrorLayout& layout, const stConsumerView& consumer) {
  if (!consumer.sId.empty()) AppendPadded(layout, "CNPJ/CPF consumidor: ", consumer.sId);
  if (!consumer.sName.empty()) AppendPadded(layout, "NOME:", consumer.sName);
  if (!consumer.sAddress.empty()) AppendPadded(layout, layout.szAddressLabel, consumer.sAddress);
  if (!consumer.sAddress2.empty()) {
    // Under an address the second line is indented; alone it carries the label.
    AppendPadded(layout, consumer.sAddress.empty() ? "END: " : "     ", consumer.sAddress2);
  }
}

// --- Footer ---

void CMirrorWriter::RenderDocFooterA(int32_t iType, const stMirrorFooterId* pId,
                                     const stMirrorConsumer* pConsumer, int32_t iDay,
                                     int32_t iSeconds, int32_t iDaylight, const char* szOperator,
                                     const char* szDocCode, const char* szGrandTotal) {
  RenderDocFooter(kMirrorLayoutA, iType, FooterIdView(pId), ConsumerView(pConsumer),
                  StampOf(iDay, iSeconds, iDaylight), szOperator, szDocCode, szGrandTotal);
}

void CMirrorWriter::RenderDocFooterB(int32_t iType, const stMirrorFooterId* pId,
                                     const stMirrorConsumer* pConsumer, int32_t iDay,
                                     int32_t iSeconds, int32_t iDaylight, const char* szOperator,
                                     const char* szDocCode, const char* szGrandTotal) {
  RenderDocFooter(kMirrorLayoutB, iType, FooterIdView(pId), ConsumerView(pConsumer),
                  StampOf(iDay, iSeconds, iDaylight), szOperator, szDocCode, szGrandTotal);
}

void CMirrorWriter::RenderDocFooterC(int32_t iType, const stMirrorFooterId* pId,
                                     const stMirrorConsumerC* pConsumer, int32_t iDay,
                                     int32_t iSeconds, int32_t iDaylight, const char* szOperator,
                                     const char* szDocCode, const char* szGrandTotal) {
  RenderDocFooter(kMirrorLayoutC, iType, FooterIdView(pId), ConsumerView(pConsumer),
                  StampOf(iDay, iSeconds, iDaylight), szOperator, szDocCode, szGrandTotal);
}

void CMirrorWriter::RenderDocFooter(const stMirrorLayout& layout, int32_t iType,
                                    const stFooterIdView& id, const stConsumerView& consumer,
                                    const stStamp& stamp, const char* szOperator,
                                    const char* szDocCode, const char* szGrandTotal) {
  const int iWidth = layout.iWidth;
  RenderConsumer(layout, consumer);
  AppendRule(layout);
  RenderCodeLine(layout, iType, szDocCode);
  std::string_view sOperator = ArgumentText(szOperator, static_cast<size_t>(iWidth));
  std::string_view sGrandTotal = ArgumentText(szGrandTotal, kGrandTotalMax);
  if (layout.bIdentificationFlow) {
    RenderIdentificationFlow(layout, id, stamp, sOperator, sGrandTotal);
  } else {
    RenderFooterIdA(layout, id, stamp, sOperator, sGrandTotal);
  }
  CMirrorLine fab = NewLine();
  fab.Text("FAB:").Text(id.sSerial);
  if (bEndsWithBR(iType)) {
    fab.RightAt("BR", iWidth);
  } else {
    fab.PadTo(iWidth);
  }
  AppendFormed();
  for (int i = 0; i < layout.iFooterBlankLines; ++i) AppendBlankLine(layout);
}

void CMirrorWriter::RenderCodeLine(const stMirrorLayout& layout, int32_t iType,
                                   const char* szDocCode) {
  const int iWidth = layout.iWidth;
  switch (layout.eCodeLine) {
    case eMirrorCodeLine::kGroupsOfSix: {
      if (!bPrintsCodeLine(iType)) return;
      std::string_view sCode = ArgumentText(szDocCode, kGroupedCodeA);
      // The gaps take what the code leaves of the line, the rest of the division before the
      // last group; groups past the end of a short code are empty.
      int iSpare = iWidth - static_cast<int>(sCode.size());
      int iGap = iSpare / (kCodeGroups - 1);
      int iRest = iSpare % (kCodeGroups - 1);
      CMirrorLine line = NewLine();
      for (int i = 0; i < kCodeGroups; ++i) {
        if (i > 0) line.Blanks(i == kCodeGroups - 1 ? iGap + iRest : iGap);
        // substr throws when it starts past the end, so the start is held at the code's size;
        // there it returns an empty text.
        size_t nAt = std::min(sCode.size(), static_cast<size_t>(i) * kCodeGroup);
        line.Text(sCode.substr(nAt, kCodeGroup));
      }
      AppendFormed();
      return;
    }
    case eMirrorCodeLine::kGrouped: {
      if (!bPrintsCodeLine(iType)) return;
      std::string_view sCode = ArgumentText(szDocCode, static_cast<size_t>(iWidth));
      CMirrorLine line = NewLine();
      // A code as wide as the line has no columns left for blanks and one under four characters
      // has no middle; both go out ungrouped.
      if (sCode.size() >= static_cast<size_t>(iWidth) || sCode.size() < kGroupedMin) {
        line.Text(sCode).PadTo(iWidth);
      } else {
        line.Text(GroupedCode(sCode, iWidth));
      }
      AppendFormed();
      return;
    }
    case eMirrorCodeLine::kAsIs: {
      // The limit is the line buffer, not the layout's width, and no padding follows, so the line
      // is as long as the code. An empty code leaves no line at all.
      std::string_view sCode = ArgumentText(szDocCode, kMirrorLineSize - 1);
      if (sCode.empty()) return;
      NewLine().Text(sCode);
      AppendFormed();
      return;
    }
  }
}

void CMirrorWriter::RenderFooterIdA(const stMirrorLayout& layout, const stFooterIdView& id,
                                    const stStamp& stamp, std::string_view sOperator,
                                    std::string_view sGrandTotal) {
  const int iWidth = layout.iWidth;
  NewLine().Text(id.sBrand).RightAt(id.sModel, iWidth);
  AppendFormed();

  CMirrorLine version = NewLine();
  version.Text(id.sEcfType).Text(" ").Text(
      VersionText(id.cVersionMajor, id.cVersionMinor, id.cVersionRelease));
  // Three cases. ECF number alone: it goes to the right edge. Store number present: it takes the
  // right edge and the ECF number follows the version. Neither: the ECF label stands with four
  // blanks for its number and the line is padded.
  if (!id.sEcfNumber.empty() && id.sStoreNumber.empty()) {
    version.RightAt(Joined("ECF:", id.sEcfNumber), iWidth);
  } else {
    version.Text(" ECF:").Text(id.sEcfNumber.empty() ? "    " : id.sEcfNumber);
    if (!id.sStoreNumber.empty()) {
      version.RightAt(Joined("LJ:", id.sStoreNumber), iWidth);
    } else {
      version.PadTo(iWidth);
    }
  }
  AppendFormed();

  if (!sOperator.empty()) AppendPadded(layout, "OPR:", sOperator);
  NewLine().Text(sGrandTotal).RightAt(stamp.sDate + " " + stamp.sTime, iWidth);
  AppendFormed();
}

// Brand, model, type, version, ECF and store numbers, operator, grand total and date flow into
// lines of the layout's width: a token that does not fit closes the line and opens the next; a
// token with an end mark closes its line at the right edge.
void CMirrorWriter::RenderIdentificationFlow(const stMirrorLayout& layout,
                                             const stFooterIdView& id, const stStamp& stamp,
                                             std::string_view sOperator,
                                             std::string_view sGrandTotal) {
  const size_t nWidth = static_cast<size_t>(layout.iWidth);
  enum class eStep { kNothing, kAdded, kWrapped, kClosed };
  std::string sLine;
  auto writeOpen = [&]() {
    // A token that just fits leaves 57 characters for 56 columns because of its trailing blank;
    // the cut drops that blank. The caller has to reset sLine, since nothing is cleared here.
    NewLine().Text(std::string_view(sLine).substr(0, nWidth)).PadTo(layout.iWidth);
    AppendFormed();
  };
  auto step = [&](std::string_view sToken, bool bEndMark) {
    // The trailing blank is not counted: 40 columns and a token of 16 still fit in 56. On a wrap
    // the end mark is ignored, so the token opens the new line and further tokens follow it there
    // instead of starting on a fresh one.
    if (sLine.size() + sToken.size() > nWidth) {
      writeOpen();
      sLine.assign(sToken);
      sLine.push_back(' ');
      return eStep::kWrapped;
    }
    if (bEndMark) {
      NewLine().Text(sLine).RightAt(sToken, layout.iWidth);
      AppendFormed();
      sLine.clear();
      return eStep::kClosed;
    }
    if (sToken.empty()) return eStep::kNothing;
    sLine.append(sToken);
    sLine.push_back(' ');
    return eStep::kAdded;
  };

  bool bStore = !id.sStoreNumber.empty();
  if (layout.bLabelledBrand) {
    step(Joined("MARCA:", id.sBrand), false);
    step(Joined("MOD.:", id.sModel), true);
  } else {
    // Brand and model share the line with type, version and ECF number when they are short.
    bool bShared = id.sBrand.size() + id.sModel.size() <= kBrandModelColumns && !bStore;
    std::string sModel(id.sModel);
    // bShared holds brand and model to 24 together, so this resize pads and never cuts, and the
    // subtraction cannot go below zero. A brand of 8 with a model of 6 gives a model token of 16;
    // with the two blanks the type then starts 26 columns in.
    if (bShared) sModel.resize(kBrandModelColumns - id.sBrand.size(), ' ');
    step(id.sBrand, false);
    step(sModel, !bShared);
  }
  step(id.sEcfType, false);
  step(VersionText(id.cVersionMajor, id.cVersionMinor, id.cVersionRelease), false);
  step(Joined("ECF:", id.sEcfNumber), !bStore);
  step(bStore ? Joined("LJ:", id.sStoreNumber) : std::string(), bStore);

  // An empty operator counts as short too, so the code below starts the grand total on a line of
  // its own in that case as well.
  bool bShortOperator = sOperator.size() <= kShortOperatorMax;
  std::string sKeptOperator;
  size_t nBeforeOperator = sLine.size();
  eStep eOperator = eStep::kNothing;
  if (!sOperator.empty()) {
    std::string sToken = Joined("OPR:", sOperator);
    if (bShortOperator) {
      sKeptOperator.assign(static_cast<size_t>(kKeptOperatorColumns) - sToken.size(), ' ');
      sKeptOperator.append(sToken);
      // The token is put on the line although it is taken off again below: if it does not fit,
      // step writes the open line itself, and the result says how much of sLine is then still to
      // be written.
      eOperator = step(sToken, false);
    } else {
      // At full width the token fits an empty line alone, where it closes at once. On a line
      // already begun it wraps, and with its blank it then exceeds the width, so the step for the
      // grand total writes it out. Either way the operator has a line to itself; text past the
      // width is cut.
      sToken.resize(nWidth, ' ');
      eOperator = step(sToken, true);
    }
  }

  std::string sToken(sGrandTotal);
  if (bShortOperator) {
    // The operator goes behind the grand total instead: its token leaves the open line, and
    // whatever else the line still holds is written before the grand total's line begins.
    size_t nKeep = eOperator == eStep::kAdded     ? nBeforeOperator
                   : eOperator == eStep::kWrapped ? 0
                                                  : sLine.size();
    // After kAdded the line goes back to its length before the operator. After kWrapped the
    // earlier tokens are already written and the operator is all the line holds, so nothing is
    // kept. With no operator the line stays whole.
    sLine.resize(nKeep);
    if (!sLine.empty()) writeOpen();
    sLine.clear();
    sToken.append(sKeptOperator);
  }
  step(sToken, false);
  step(stamp.sDate + " " + stamp.sTime, true);
  // A line still open at the end of the flow is not written.
}

}  // namespace norvane
