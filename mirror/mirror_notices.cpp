/*
 * Forms the printer's event notices and the extra coupon as lines appended to the mirror writer it
 * is given. The public functions at the end choose a layout where the notice has one and call the
 * shared renderers of the unnamed namespace, which take differing widths, texts and switches from
 * the descriptor that MirrorNoticeLayout finds. The extra coupon has one step more:
 * ExtraCouponView first brings the layouts' differing blocks into one shape, so that a single
 * renderer serves all three. Nothing is kept between calls, and the lines stand in the mirror in
 * the order they are appended.
 */
#include "mirror/mirror_notices.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "mirror/mirror_items.h"
#include "mirror/mirror_text.h"
#include "platform/env.h"

namespace norvane {

namespace {

constexpr int kNoticeWidth = 56;  // power failure, recovery, hardware block, in every layout
constexpr size_t kLineTextMax = CMirrorWriter::kMirrorLineSize - 1;  // nothing further shows
// The coded notice puts this many leading characters of its text through MirrorEventTextChar; the
// rest stay as given.
constexpr size_t kSubstitutedChars = 4;

constexpr int64_t kCounterModulus = 1000000;  // CCF and COO of the extra coupon
constexpr int kIdValueColumns = 20;           // a registration right-aligned after its label
constexpr int kIdLineTail = 31;               // blanks closing a registration line
constexpr int kCompactIdGap = 6;              // between CNPJ and IE on the compact line
constexpr int kIssueCooColumn = 33;           // the issue line's COO fields start after this
constexpr int kIssueCounterDigits = 6;

// Messages of the hardware-block causes 0 to 10.
constexpr const char* kBlockCauses[] = {
    " ERRO NA MEM\xD3RIA FISCAL ",
    " MEM\xD3RIA FISCAL CHEIA ",
    (" LIMITE DE INTERVEN\xC7\xD5" "ES ATINGIDO "),
    " ERRO NA MEM\xD3RIA DE FITA-DETALHE ",
    " MEM\xD3RIA DE FITA-DETALHE CHEIA ",
    " ERRO INTERNO EM SE\xC7\xC3O CR\xCDTICA ",
    " ERRO INTERNO EM SE\xC7\xC3O CR\xCDTICA ",
    " ERRO INTERNO EM SE\xC7\xC3O CR\xCDTICA ",
    " ERRO INTERNO DE INICIA\xC7\xC3O ",
    " ERRO INTERNO DE POWEROFF ",
    " ERRO NO PROCESSO INTERNO ",
};

// Substitution of the coded notice's text, for the bytes 0x41 to 0x7F in order. Its values are
// not known yet: every byte maps to itself.
constexpr char kEventTextFirst = 0x41;
constexpr char kEventTextSubstitution[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\x7F";
// sizeof counts the terminator, hence the minus 1: 63 characters for the 63 bytes 0x41 to 0x7F.
// MirrorEventTextChar has no upper check of its own and relies on this length.
static_assert(sizeof kEventTextSubstitution - 1 == 0x7F - 0x41 + 1);

// The descriptors hold spans over these arrays, so the arrays must keep static storage. Each
// element is one printed line; a further element prints without a change to RenderMemoryLowLines.
constexpr const char* kMemoryLowA[] = {"MEM\xD3RIA EM ESGOTAMENTO -", "INFORMAR AO CREDENCIADO"};
constexpr const char* kTapeLowA[] = {"MEM\xD3RIA DE FITA-DETALHE EM ESGOTAMENTO -",
                                     "INFORMAR AO CREDENCIADO"};
constexpr const char* kMemoryLowC[] = {"MEM\xD3RIA FISCAL EM ESGOTAMENTO"};
constexpr const char* kTapeLowC[] = {"MEM\xD3RIA DE FITA-DETALHE EM ESGOTAMENTO"};

// szFormat must take exactly one unsigned value. The formats used here give at most the 8 digits
// of a 32-bit value, which fit the 16 bytes with the terminator.
std::string HexText(uint32_t dwValue, const char* szFormat) {
  char szHex[16];
  std::snprintf(szHex, sizeof szHex, szFormat, dwValue);
  return szHex;
}

void AppendStarred(CMirrorWriter& mirror, std::string_view sText) {
  AppendBodyCentred(mirror, sText, kNoticeWidth, '*');
}

// The plain notice. The code is padded to eight digits, so 0x1F prints as 0000001F, and the text
// and number stand apart by a blank, unlike in the coded notice.
void RenderHardwareBlockLines(CMirrorWriter& mirror, int32_t iType, uint32_t dwCode,
                              const char* szText, int32_t iNumber) {
  AppendStarred(mirror, " BLOQUEIO POR HARDWARE ");
  AppendStarred(mirror, " " + HexText(dwCode, "%8.8X") + " ");
  AppendStarred(mirror, " " + std::string(ArgumentText(szText, kLineTextMax)) + " " +
                            std::to_string(iNumber) + " ");
  // Compared unsigned, so that a negative type has no message either.
  if (static_cast<uint32_t>(iType) < std::size(kBlockCauses)) {
    // Types 0 to 10 index the table directly. Type 11, which comes here in layout A, equals the
    // table's size and therefore adds no message line.
    AppendStarred(mirror, kBlockCauses[iType]);
  }
  AppendStarred(mirror, " CHAME O INTERVENTOR TECNICO ");
}

// Four hexadecimal digits with their pairs swapped: 0x1234 gives "3412".
std::string SwappedHex(uint32_t dwHalf) {
  // dwHalf must not exceed 0xFFFF: the precision of 4 is a minimum, and a fifth digit would shift
  // the pairs that substr takes. The caller masks or shifts the code to 16 bits first.
  std::string sHex = HexText(dwHalf, "%4.4X");
  return sHex.substr(2, 2) + sHex.substr(0, 2);
}

// Splits dwCode in two: 0x12345678 prints its low half 0x5678 as code 7856 and its high half
// 0x1234 as status 3412. The text is copied first because its leading characters are replaced, and
// the caller's text must not change.
void RenderHardwareBlockCodeLines(CMirrorWriter& mirror, uint32_t dwCode, const char* szText,
                                  int32_t iNumber) {
  std::string sText(ArgumentText(szText, kLineTextMax));
  // The size is tested as well as the limit, so a text shorter than four characters is substituted
  // only as far as it goes.
  for (size_t i = 0; i < sText.size() && i < kSubstitutedChars; ++i) {
    sText[i] = MirrorEventTextChar(sText[i]);
  }
  AppendStarred(mirror, " BLOQUEIO POR HARDWARE ");
  AppendStarred(mirror, " C\xF3" "DIGO: " + SwappedHex(dwCode & 0xFFFFu) + " ");
  // No blank between text and number here: the text ABCD with number 7 is passed on as ABCD7 when
  // the substitution leaves the letters alone.
  AppendStarred(mirror, " " + sText + std::to_string(iNumber) + " ");
  AppendStarred(mirror, " STATUS: " + SwappedHex(dwCode >> 16) + " ");
  AppendStarred(mirror, " CHAME O INTERVENTOR TECNICO ");
}

// Chooses the notice form by layout and type together: layout A keeps the plain form even for type
// 11, while B and C switch to the coded form for that type alone. The event-log line then follows
// either form where the layout gives it a width.
void RenderHardwareBlockNotice(CMirrorWriter& mirror, const stMirrorLayout& layout, int32_t iType,
                               uint32_t dwCode, const char* szText, int32_t iNumber) {
  const stMirrorNoticeLayout& nl = MirrorNoticeLayout(layout);
  if (nl.bCodedNotice && iType == kMirrorCodedBlockType) {
    RenderHardwareBlockCodeLines(mirror, dwCode, szText, iNumber);
  } else {
    RenderHardwareBlockLines(mirror, iType, dwCode, szText, iNumber);
  }
  if (nl.iEventLogWidth > 0) {
    AppendBodyCentred(mirror, " EXECUTE O COMANDO LOG DE EVENTOS ", nl.iEventLogWidth, '*');
  }
}

// Both flags may be set; the notice then has one rule, the fiscal-memory lines and the tape lines,
// in that order.
void RenderMemoryLowLines(CMirrorWriter& mirror, const stMirrorLayout& layout, bool bFiscal,
                          bool bTape) {
  const stMirrorNoticeLayout& nl = MirrorNoticeLayout(layout);
  // Must come before the rule, or a call with neither flag set would leave a lone rule in the
  // mirror.
  if (!bFiscal && !bTape) return;
  // The rule follows the layout's width, 57 in layout C, while the texts below stay centred on 56.
  AppendBodyRule(mirror, '-', nl.iMemoryRuleWidth);
  if (bFiscal) {
    for (const char* szLine : nl.fiscalMemoryLines) {
      AppendBodyCentred(mirror, szLine, kNoticeWidth, ' ');
    }
  }
  if (bTape) {
    for (const char* szLine : nl.tapeMemoryLines) {
      AppendBodyCentred(mirror, szLine, kNoticeWidth, ' ');
    }
  }
}

// --- Extra coupon ---

// The blocks of the three layouts, read into one shape; a missing block reads as zeros.
struct stExtraCouponView {
  // Views, not copies: the slots they were read from must outlive this struct. The renderers use
  // it only within the call that receives the blocks.
  std::string_view sCnpj, sIe, sIm, sSerial;
  // Stays 0 for a block type without this field, which lets an empty IM alone decide for the
  // compact form.
  int32_t iIdLineMode = 0;
  int32_t iFirstCoo = 0, iLastCoo = 0;
  int32_t iCcf = 0, iCoo = 0;
};

// Written as a template because the id and counter blocks are different types that share the field
// names read here. A block type with other names needs its own reading.
template <typename tDocId, typename tCounters>
stExtraCouponView ExtraCouponView(const tDocId* pId, const tCounters* pCounters,
                                  const stMirrorFooterId* pFooter) {
  static const tDocId kNoId{};
  static const tCounters kNoCounters{};
  static const stMirrorFooterId kNoFooter{};
  if (pId == nullptr) pId = &kNoId;
  if (pCounters == nullptr) pCounters = &kNoCounters;
  if (pFooter == nullptr) pFooter = &kNoFooter;
  stExtraCouponView view;
  view.sCnpj = SlotText(pId->szCnpj);
  view.sIe = SlotText(pId->szIe);
  view.sIm = SlotText(pId->szIm);
  // The requires test is settled at compile time for each block type, so the assignment is dropped
  // where the field does not exist instead of failing to compile.
  if constexpr (requires { pId->iIdLineMode; }) view.iIdLineMode = pId->iIdLineMode;
  view.iFirstCoo = pId->iFirstCoo;
  view.iLastCoo = pId->iLastCoo;
  view.iCcf = pCounters->iCcf;
  view.iCoo = pCounters->iCoo;
  view.sSerial = SlotText(pFooter->szSerial);
  return view;
}

// A registration: its label and the value right-aligned in 20 columns.
std::string IdField(std::string_view sLabel, std::string_view sValue) {
  std::string s(sLabel);
  // The size test also guards the subtraction, which is unsigned and would wrap to a huge count
  // for a longer value. Such a value is appended whole and widens the field: an 18-character CNPJ
  // gets 2 blanks, one of 22 gets none.
  if (sValue.size() < kIdValueColumns) s.append(kIdValueColumns - sValue.size(), ' ');
  s.append(sValue);
  return s;
}

// The registration lines as the layout's document header prints them.
void RenderRegistrations(CMirrorWriter& mirror, const stMirrorLayout& layout,
                         const stExtraCouponView& id) {
  // Compact needs both mode 0 and an empty IM. It joins CNPJ and IE on one line where the layout
  // allows that; with centred lines it instead keeps the IE line even when the IE is empty.
  const bool bCompact = id.iIdLineMode == 0 && id.sIm.empty();
  if (layout.bCentredIdLines) {
    AppendBodyCentred(mirror, IdField("CNPJ:", id.sCnpj), layout.iWidth, ' ');
    if (bCompact || !id.sIe.empty()) {
      AppendBodyCentred(mirror, IdField("IE  :", id.sIe), layout.iWidth, ' ');
    }
    if (!id.sIm.empty()) AppendBodyCentred(mirror, IdField("IM  :", id.sIm), layout.iWidth, ' ');
    return;
  }
  if (layout.bCompactIdLine && bCompact) {
    CMirrorBodyLine line;
    // Two fields of 5 label and 20 value columns with the gap of 6 between them: 25 + 6 + 25 = 56
    // columns.
    line.Form()
        .Text(IdField("CNPJ:", id.sCnpj))
        .Blanks(kCompactIdGap)
        .Text(IdField("IE  :", id.sIe));
    line.AppendTo(mirror);
    return;
  }
  // One registration to a line: 25 columns of label and value and 31 closing blanks again make 56.
  auto plain = [&](std::string_view sLabel, std::string_view sValue) {
    CMirrorBodyLine line;
    line.Form().Text(IdField(sLabel, sValue)).Blanks(kIdLineTail);
    line.AppendTo(mirror);
  };
  plain("CNPJ:", id.sCnpj);
  // The IE line is printed even when empty, whereas the IM line needs a value.
  plain("IE  :", id.sIe);
  if (!id.sIm.empty()) plain("IM  :", id.sIm);
}

// The detail-tape issue line: the computer's clock now and the COO range of the run.
void RenderIssueLine(CMirrorWriter& mirror, const stMirrorLayout& layout,
                     const stExtraCouponView& id) {
  // The clock is read once for both texts, so the date and the time cannot fall on different sides
  // of midnight.
  stLocalTime now = Env()->Now();
  char szDate[48];
  char szTime[48];
  std::snprintf(szDate, sizeof szDate, "%02d/%02d/%04d  ", now.iDay, now.iMonth, now.iYear);
  std::snprintf(szTime, sizeof szTime, "%02d:%02d:%02d  ", now.iHour, now.iMinute, now.iSecond);
  CMirrorBodyLine line;
  CMirrorLine& form = line.Form();
  form.Text("Emiss\xE3o: ").Text(szDate).Text(" ").Text(szTime).Text(" ");
  // The usual texts already reach the COO column: 9 for the label, 12 for the date, 1, 10 for the
  // time and 1 make 33, so no blanks are added. The two labelled six-digit counters take 23 more,
  // which gives 56.
  form.Blanks(kIssueCooColumn - form.Length())
      .Text("COOi=")
      .Text(MirrorCounterText(id.iFirstCoo, kIssueCounterDigits, kCounterModulus))
      .Text(" COOf=")
      .Text(MirrorCounterText(id.iLastCoo, kIssueCounterDigits, kCounterModulus))
      .PadTo(layout.iWidth);
  line.AppendTo(mirror);
}

// Appends the parts in their printed order; the descriptor only switches parts on or off and sets
// the fills, so a change of order here changes all three layouts.
void RenderExtraCouponLines(CMirrorWriter& mirror, const stMirrorLayout& layout,
                            const stExtraCouponView& id, int32_t iDay, int32_t iSeconds,
                            bool bDaylight) {
  const stMirrorNoticeLayout& nl = MirrorNoticeLayout(layout);
  const int iWidth = layout.iWidth;
  RenderRegistrations(mirror, layout, id);
  if (nl.bDetailTapeTitle) {
    AppendBodyCentred(mirror, "FITA-DETALHE", iWidth, ' ');
    RenderIssueLine(mirror, layout, id);
  }
  if (nl.bTitleBetweenBlankLines) AppendBodyBlankLine(mirror, iWidth);
  AppendBodyCentred(mirror, "CUPOM ADICIONAL", iWidth, ' ');
  if (nl.bTitleBetweenBlankLines) AppendBodyBlankLine(mirror, iWidth);
  if (nl.bRuleAboveCounters) AppendBodyRule(mirror, '-', iWidth);
  // The fill is the room for blanks and value together, so a longer counter takes blanks away and
  // the row keeps its width. The label has 28 characters, which with a fill of 28 gives 56.
  AppendBodyLabelRow(mirror, "N\xFAmero do Cupom Fiscal(CCF):", nl.iCcfFill,
                     MirrorCounterText(id.iCcf, layout.iCounterDigits, kCounterModulus));
  AppendBodyLabelRow(mirror, "COO do Cupom Fiscal:", nl.iCooFill,
                     MirrorCounterText(id.iCoo, layout.iCounterDigits, kCounterModulus));
  AppendBodyRule(mirror, '-', iWidth);
  std::string sDate = MirrorDateText(iDay);
  std::string sTime = MirrorTimeText(iSeconds);
  // Must be added before the fill below is computed, so that the mark takes the place of a blank
  // instead of lengthening the line.
  if (bDaylight) sTime.push_back('V');
  CMirrorBodyLine fab;
  // The fill counts neither the label nor the blank between date and time: 4 + 51 + 1 = 56 in
  // layouts A and B, 57 with the fill of 52 in layout C. The sum of sizes is cast to int to keep
  // the subtraction signed.
  fab.Form().Text("FAB:").Text(id.sSerial)
      .Blanks(nl.iFabFill - static_cast<int>(id.sSerial.size() + sDate.size() + sTime.size()))
      .Text(sDate).Text(" ").Text(sTime);
  fab.AppendTo(mirror);
}

}  // namespace

// Without an event-log width and with the coded form off, this layout prints the plain hardware
// block alone, whatever the type.
const stMirrorNoticeLayout kMirrorNoticeLayoutA = {
    .bCodedNotice = false,
    .iEventLogWidth = 0,
    .iMemoryRuleWidth = 56,
    .fiscalMemoryLines = kMemoryLowA,
    .tapeMemoryLines = kTapeLowA,
    .bTitleBetweenBlankLines = true,
    .bDetailTapeTitle = false,
    .bRuleAboveCounters = false,
    .iCcfFill = 28,
    .iCooFill = 36,
    .iFabFill = 51,
};

// The memory and fill values equal those of layout A; the coded notice, the event-log line and the
// extra coupon's title part differ.
const stMirrorNoticeLayout kMirrorNoticeLayoutB = {
    .bCodedNotice = true,
    .iEventLogWidth = 56,
    .iMemoryRuleWidth = 56,
    .fiscalMemoryLines = kMemoryLowA,
    .tapeMemoryLines = kTapeLowA,
    .bTitleBetweenBlankLines = false,
    .bDetailTapeTitle = true,
    .bRuleAboveCounters = false,
    .iCcfFill = 28,
    .iCooFill = 36,
    .iFabFill = 51,
};

// Widths and fills are one more than in A and B because the extra coupon's lines run to 57 columns
// here. The one-line memory texts also replace the two-line ones.
const stMirrorNoticeLayout kMirrorNoticeLayoutC = {
    .bCodedNotice = true,
    .iEventLogWidth = 57,
    .iMemoryRuleWidth = 57,
    .fiscalMemoryLines = kMemoryLowC,
    .tapeMemoryLines = kTapeLowC,
    .bTitleBetweenBlankLines = false,
    .bDetailTapeTitle = false,
    .bRuleAboveCounters = true,
    .iCcfFill = 29,
    .iCooFill = 37,
    .iFabFill = 52,
};

// A layout name other than B or C gets the descriptor of layout A. The reference is to a constant,
// so it can be kept.
const stMirrorNoticeLayout& MirrorNoticeLayout(const stMirrorLayout& layout) {
  switch (layout.cName) {
    case 'B':
      return kMirrorNoticeLayoutB;
    case 'C':
      return kMirrorNoticeLayoutC;
    default:
      return kMirrorNoticeLayoutA;
  }
}

char MirrorEventTextChar(char c) {
  // Taken as a signed byte: the bytes from 0x80 up are below "A" and stay.
  if (static_cast<signed char>(c) < kEventTextFirst) return c;
  // The offset from 0x41 is the index: 0x41 reads entry 0 and 0x61 entry 32. The test above has
  // already turned away smaller bytes, which would index before the table.
  return kEventTextSubstitution[static_cast<unsigned char>(c) - kEventTextFirst];
}

// With a date of 10 characters and a time of 8 the line is 28 + 10 + 1 + 8 + 9 = 56 columns,
// matching the blank lines around it.
void RenderPowerFail(CMirrorWriter& mirror, int32_t iDay, int32_t iSeconds) {
  AppendBodyBlankLine(mirror, kNoticeWidth);
  CMirrorBodyLine line;
  line.Form().Text("FALTA DE ENERGIA - RETORNO: ").Text(MirrorDateText(iDay)).Text(" ")
      .Text(MirrorTimeText(iSeconds)).Blanks(9);
  line.AppendTo(mirror);
  AppendBodyBlankLine(mirror, kNoticeWidth);
}

// Both outcomes share the frame and differ in its last text and in the feed after it.
void RenderRecovery(CMirrorWriter& mirror, int32_t iStarted) {
  AppendBodyRule(mirror, '*', kNoticeWidth);
  AppendStarred(mirror, " PROCESSO DE RECUPERA\xC7\xC3O ");
  AppendStarred(mirror, " MEMORIA DE TRABALHO ");
  AppendStarred(mirror, iStarted != 0 ? " INICIADO COM SUCESSO " : " FINALIZADO COM SUCESSO ");
  AppendBodyRule(mirror, '*', kNoticeWidth);
  if (iStarted != 0) {
    // The printer fed five empty lines after a recovery that started.
    for (int i = 0; i < 5; ++i) AppendBodyText(mirror, "");
  }
}

void RenderHardwareBlock(CMirrorWriter& mirror, int32_t iType, uint32_t dwCode,
                         const char* szText, int32_t iNumber) {
  RenderHardwareBlockNotice(mirror, kMirrorLayoutA, iType, dwCode, szText, iNumber);
}
void RenderHardwareBlockB(CMirrorWriter& mirror, int32_t iType, uint32_t dwCode,
                          const char* szText, int32_t iNumber) {
  RenderHardwareBlockNotice(mirror, kMirrorLayoutB, iType, dwCode, szText, iNumber);
}
void RenderHardwareBlockC(CMirrorWriter& mirror, int32_t iType, uint32_t dwCode,
                          const char* szText, int32_t iNumber) {
  RenderHardwareBlockNotice(mirror, kMirrorLayoutC, iType, dwCode, szText, iNumber);
}
// Prints the coded form directly, whatever the type, and without the event-log line that
// RenderHardwareBlockB and RenderHardwareBlockC add.
void RenderHardwareBlockCode(CMirrorWriter& mirror, int32_t /*iType*/, uint32_t dwCode,
                             const char* szText, int32_t iNumber) {
  RenderHardwareBlockCodeLines(mirror, dwCode, szText, iNumber);
}

// Uses the memory values of layout A, which are the same in the descriptor of layout B.
void RenderMemoryLow(CMirrorWriter& mirror, int32_t iFiscal, int32_t iDetailTape) {
  RenderMemoryLowLines(mirror, kMirrorLayoutA, iFiscal != 0, iDetailTape != 0);
}
void RenderMemoryLowC(CMirrorWriter& mirror, int32_t iFiscal, int32_t iDetailTape) {
  RenderMemoryLowLines(mirror, kMirrorLayoutC, iFiscal != 0, iDetailTape != 0);
}

// The code prints with at least two digits: 5 gives 05 and 300 gives 12C. The cast shows a
// negative code as its 32-bit pattern, so -1 gives FFFFFFFF.
void RenderBlockedNoticeC(CMirrorWriter& mirror, int32_t iCode) {
  const int iWidth = kMirrorLayoutC.iWidth;
  AppendBodyCentred(mirror, "ATEN\xC7\xC3O", iWidth, '-');
  AppendBodyText(mirror, "IMPRESSORA EM MODO BLOQUEIO DEFINITIVO(MDB)");
  AppendBodyText(mirror, "C\xF3" "digo do Bloqueio(hex): " +
                             HexText(static_cast<uint32_t>(iCode), "%02X"));
  AppendBodyRule(mirror, '-', iWidth);
}

// The block types select the ExtraCouponView instance; the layout is passed separately and has to
// agree with them.
void RenderExtraCouponA(CMirrorWriter& mirror, const stMirrorDocIdA* pId,
                        const stMirrorCountersA* pCounters, int32_t iDay, int32_t iSeconds,
                        int32_t iDaylight, const stMirrorFooterId* pFooter) {
  RenderExtraCouponLines(mirror, kMirrorLayoutA, ExtraCouponView(pId, pCounters, pFooter), iDay,
                         iSeconds, iDaylight != 0);
}
void RenderExtraCouponB(CMirrorWriter& mirror, const stMirrorDocIdB* pId,
                        const stMirrorCountersBC* pCounters, int32_t iDay, int32_t iSeconds,
                        int32_t iDaylight, const stMirrorFooterId* pFooter) {
  RenderExtraCouponLines(mirror, kMirrorLayoutB, ExtraCouponView(pId, pCounters, pFooter), iDay,
                         iSeconds, iDaylight != 0);
}
void RenderExtraCouponC(CMirrorWriter& mirror, const stMirrorDocIdC* pId,
                        const stMirrorCountersBC* pCounters, int32_t iDay, int32_t iSeconds,
                        int32_t iDaylight, const stMirrorFooterId* pFooter) {
  RenderExtraCouponLines(mirror, kMirrorLayoutC, ExtraCouponView(pId, pCounters, pFooter), iDay,
                         iSeconds, iDaylight != 0);
}

}  // namespace norvane
