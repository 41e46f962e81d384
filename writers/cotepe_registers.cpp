// Registers E01 to E13 of the Ato COTEPE writer: the identification and the taxpayer merged
// from several records and written at the finish, the fiscal-memory registers written as they
// come, and the reduction and totaliser tables written at the finish in reduction order.
#include <cstring>
#include <string>

#include "frame/library_log.h"
#include "frame/number_routines.h"
#include "frame/text_routines.h"
#include "writers/cotepe_writer.h"
#include "writers/fixed_fields.h"

namespace norvane {
namespace {

using F = eFieldForm;
constexpr int C = kCounterWidth;

// The three columns that follow the register name in E02 to E13. A value list for such a table
// must therefore go on with serial, an empty text for the letter, and model, or the later values
// land in the wrong columns.
#define CTP_HEAD {"serial", 20, F::kLeft}, {"MF letter", 1, F::kBlank}, {"model", 20, F::kLeft}

// E01 spells out its head because ECF type and brand stand between the letter and the model. The
// eighteen columns pair by position with the eighteen values in PutE01, so a change here needs the
// same change there.
const stFixedField kE01[] = {
    {"register", 3, F::kFixed},        {"serial", 20, F::kLeft},
    {"MF letter", 1, F::kBlank},       {"ECF type", 7, F::kLeft},
    {"brand", 20, F::kLeft},           {"model", 20, F::kLeft},
    {"basic-software version", 10, F::kLeft}, {"installation date", 8, F::kRight},
    {"installation time", 6, F::kRight}, {"sequence number", 3, F::kRight},
    {"user CNPJ", 14, F::kRight},      {"source", 3, F::kLeft},
    {"first number", 6, F::kNumber},   {"last number", 6, F::kNumber},
    {"first date", 8, F::kLeft},       {"last date", 8, F::kLeft},
    {"library version", 8, F::kFixed}, {"layout", 15, F::kFixed},
};
const stFixedField kE02[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"CNPJ", 14, F::kLeft},     {"IE", 14, F::kLeft},
    {"name", 40, F::kLeft},     {"address", 120, F::kLeft},
    {"registration date", 8, F::kLeft}, {"registration time", 6, F::kLeft},
    {"CRO", 6, F::kLeft},       {"grand total", 18, F::kLeft},
    {"user number", 2, F::kRight},
};
const stFixedField kE03[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"user number", 2, F::kRight}, {"date", 8, F::kRight}, {"time", 6, F::kRight},
    {"first field", 14, F::kRight}, {"second field", 14, F::kRight}, {"third field", 18, F::kRight},
};
const stFixedField kE04[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"user number", 2, F::kRight}, {"registration date", 8, F::kRight},
    {"registration time", 6, F::kRight}, {"user CNPJ", 14, F::kRight},
    {"IE", 14, F::kLeft},       {"CRO", 6, F::kRight},
    {"grand total", 18, F::kRight},
};
const stFixedField kE05[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"user CNPJ", 14, F::kRight}, {"date", 8, F::kRight}, {"time", 6, F::kRight},
    {"coding word", 10, F::kRight},
};
const stFixedField kE06[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"user CNPJ", 14, F::kRight}, {"date", 8, F::kRight}, {"time", 6, F::kRight},
    {"currency symbol", 4, F::kLeft},
};
const stFixedField kE07[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"basic-software version", 10, F::kLeft}, {"date", 8, F::kRight},
};
const stFixedField kE08[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"14-character field", 14, F::kRight}, {"20-character field", 20, F::kLeft},
};
const stFixedField kE09[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"CRO", 6, F::kRight}, {"date", 8, F::kRight}, {"time", 6, F::kRight},
    {"indicator", 1, F::kChar},
};
// The longer form of E09, with three more columns after the first indicator. It shares the
// register name and the written mark with the short form, so a line of either kind keeps the
// placeholder away.
const stFixedField kE09Ext[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"CRO", 6, F::kRight}, {"date", 8, F::kRight}, {"time", 6, F::kRight},
    {"indicator", 1, F::kChar}, {"second indicator", 1, F::kChar},
    {"4-character field", 4, F::kRight}, {"9-character field", 9, F::kRight},
};
// The COO columns take their width from kCounterWidth and are formed as numbers, which is why the
// placeholder can pass a plain "0" for them.
const stFixedField kE10[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"CFD", 6, F::kRight}, {"date", 8, F::kRight},
    {"first COO", C, F::kNumber}, {"last COO", C, F::kNumber},
    {"user CNPJ", 14, F::kRight},
};
const stFixedField kE11[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"CRO", 6, F::kLeft},  {"CRZ", 6, F::kLeft},
    {"COO", C, F::kNumber}, {"GNF", C, F::kNumber}, {"CCF", C, F::kNumber},
    {"sixth counter", 6, F::kLeft}, {"seventh counter", 6, F::kLeft},
    {"GRG", C, F::kNumber},
    {"ninth counter", 6, F::kLeft}, {"CFD", 6, F::kLeft},
    {"grand total", 18, F::kLeft}, {"date", 8, F::kLeft}, {"time", 6, F::kLeft},
};
const stFixedField kE12[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"user number", 2, F::kRight}, {"CRZ", 6, F::kRight},
    {"COO", C, F::kNumber},     {"CRO", 6, F::kRight},
    {"movement date", 8, F::kRight}, {"emission date", 8, F::kRight},
    {"emission time", 6, F::kRight}, {"gross sales", 14, F::kRight},
    {"ISSQN discount", 1, F::kChar},
};
const stFixedField kE13[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"user number", 2, F::kRight}, {"CRZ", 6, F::kRight},
    {"totaliser", 7, F::kLeft},   {"value", 13, F::kRight},
};

constexpr int kLibraryVersion[3] = {4, 6, 0};
// Characters of a state registration beyond this count are not looked at.
constexpr size_t kIeRead = 31;

// Turns a null pointer into an empty text, since building a string_view from null is undefined.
std::string_view Text(const char* sz) { return sz ? std::string_view(sz) : std::string_view(); }

// Replaces the slot with a non-empty text.
template <size_t N>
void ReplaceIfGiven(char (&szSlot)[N], std::string_view sText) {
  // An empty text counts as not given and keeps the stored one; otherwise the latest record wins.
  if (!sText.empty()) SetSlot(szSlot, sText);
}
template <size_t N>
void FillIfEmpty(char (&szSlot)[N], std::string_view sText) {
  // The counterpart of ReplaceIfGiven: the first text given wins and later ones are ignored.
  if (szSlot[0] == 0 && !sText.empty()) SetSlot(szSlot, sText);
}

// A version of six digits "010203" is written "01.02.03"; a version with a point as it is.
std::string SoftwareVersionForm(std::string_view sVersion) {
  // A version with a point is only cut to the ten characters of its column: "01.00.01" passes
  // unchanged.
  if (sVersion.find('.') != std::string_view::npos) return std::string(sVersion.substr(0, 10));
  std::string sForm;
  for (size_t nPair = 0; nPair < 3; ++nPair) {
    if (nPair > 0) sForm += '.';
    // The bound check lets a short version through: for "0102" the third pair starts at 4, which
    // is not below the size 4, so an empty pair is used. Without it, substr would throw once the
    // start lay past the end.
    std::string_view sPair = nPair * 2 < sVersion.size() ? sVersion.substr(nPair * 2, 2) : "";
    AppendText(sForm, sPair, 2, true);
  }
  return sForm;
}

// The state registration's letters and digits; the digits alone when more than 14 remain.
std::string CleanIe(std::string_view sIe) {
  sIe = sIe.substr(0, kIeRead);
  std::string sClean;
  for (char c : sIe) {
    unsigned char u = static_cast<unsigned char>(c);
    // Punctuation and blanks fall out here: "12.345.678-9" becomes "123456789".
    if (bIsAlpha(u) || bIsDigit(u)) sClean += c;
  }
  // Letters are given up before digits. "ISENTO 123456789012" has 18 letters and digits, so the
  // second pass keeps "123456789012"; digits beyond fourteen are cut at the return.
  if (sClean.size() > 14) {
    sClean.clear();
    for (char c : sIe) {
      if (bIsDigit(static_cast<unsigned char>(c))) sClean += c;
    }
  }
  return sClean.substr(0, 14);
}

int32_t iNumberOf(std::string_view sText) {
  // The copy supplies the terminator that the conversion needs, as a view may end in the middle of
  // a buffer.
  std::string s(sText);
  return iTextToLong32(s.c_str(), nullptr, 10);
}

}  // namespace

// Merges one record into the identification, so it can be called several times before E01 is
// written. Most fields take the latest text given, while the software version and the installation
// date and time keep the first.
void CCotepeWriter::SetEcfIdentification(const stCtpIdentRecord& r) {
  std::string_view sSerial = SlotText(r.szSerial);
  ReplaceIfGiven(m_ident.szSerial, sSerial);
  ReplaceIfGiven(m_ident.szEcfType, SlotText(r.szEcfType));
  ReplaceIfGiven(m_ident.szBrand, SlotText(r.szBrand));
  ReplaceIfGiven(m_ident.szModel, SlotText(r.szModel));
  FillIfEmpty(m_ident.szSoftwareVersion, SlotText(r.szSoftwareVersion));
  FillIfEmpty(m_ident.szInstallationDate, SlotText(r.szInstallationDate));
  FillIfEmpty(m_ident.szInstallationTime, SlotText(r.szInstallationTime));
  ReplaceIfGiven(m_ident.szSequenceNumber, SlotText(r.szSequenceNumber));
  ReplaceIfGiven(m_ident.szUserCnpj, SlotText(r.szUserCnpj));
  // The first source is stored as it is; a different one later turns the field into "TDM". "MF"
  // followed by "MFD" gives "TDM", and a further "MF" leaves it so. bSelected reads this field, so
  // the merge also affects which reductions are written.
  std::string_view sSource = SlotText(r.szSource).substr(0, 3);
  if (m_ident.szSource[0] == 0) {
    SetSlot(m_ident.szSource, sSource);
  } else if (!sSource.empty() && sSource != SlotText(m_ident.szSource)) {
    SetSlot(m_ident.szSource, "TDM");
  }
  // Default and filler identity change only with a record that names a serial, and the model is
  // then taken from that same record even if empty, so that serial and model stay a pair.
  if (!sSerial.empty()) {
    SetSlot(m_szFillerSerial, sSerial);
    SetSlot(m_szDefaultSerial, sSerial);
    SetSlot(m_szFillerModel, SlotText(r.szModel));
    SetSlot(m_szDefaultModel, SlotText(r.szModel));
  }
  if (r.bLetter != 0) m_bFillerLetter = r.bLetter;
}

// First and last mean order of calls, not smallest and largest: the numbers 5, 9, 7 leave 5 as
// first and 7 as last. Callers must therefore report in the order the period runs. An empty date
// or a number 0 counts as not given.
void CCotepeWriter::TrackPeriod(const char* szDate, int32_t iNumber) {
  std::string_view sDate = Text(szDate);
  if (!sDate.empty()) {
    FillIfEmpty(m_ident.szFirstDate, sDate);
    SetSlot(m_ident.szLastDate, sDate);
  }
  if (iNumber != 0) {
    if (m_ident.iFirstNumber == 0) m_ident.iFirstNumber = iNumber;
    m_ident.iLastNumber = iNumber;
  }
}

void CCotepeWriter::ResetPeriod(int32_t bFlag) {
  m_ident.szFirstDate[0] = 0;
  m_ident.szLastDate[0] = 0;
  // With flag 1 in mode 4 the dates start anew but the number range carries on.
  if (bFlag == 1 && m_iMode == 4) return;
  m_ident.iFirstNumber = 0;
  m_ident.iLastNumber = 0;
}

void CCotepeWriter::EmitE01(const char* szStartDate, const char* szEndDate) {
  std::string_view sStart = Text(szStartDate), sEnd = Text(szEndDate);
  // The caller's range is a fallback: it is used only when no date was tracked and both ends are
  // given, so a tracked period is not overwritten or half replaced.
  if (m_ident.szFirstDate[0] == 0 && m_ident.szLastDate[0] == 0 && !sStart.empty() &&
      !sEnd.empty()) {
    SetSlot(m_ident.szFirstDate, sStart);
    SetSlot(m_ident.szLastDate, sEnd);
  }
  // A summary-only run without tracked numbers shows the range 1 to 1 instead of 0 to 0.
  if (m_bSummaryOnly && m_ident.iFirstNumber == 0 && m_ident.iLastNumber == 0) {
    m_ident.iFirstNumber = 1;
    m_ident.iLastNumber = 1;
  }
  PutE01();
}

void CCotepeWriter::PutE01() {
  char szLibrary[16];
  // The precision .2 pads with zeros, so 4, 6, 0 gives "04.06.00", the eight characters of the
  // library version column.
  snprintf(szLibrary, sizeof szLibrary, "%.2d.%.2d.%.2d", kLibraryVersion[0],
           kLibraryVersion[1], kLibraryVersion[2]);
  const stCtpEcfIdent& d = m_ident;
  std::string sLine = FormLine(
      kE01,
      {"E01", SlotText(d.szSerial), "", SlotText(d.szEcfType), SlotText(d.szBrand),
       SlotText(d.szModel), SoftwareVersionForm(SlotText(d.szSoftwareVersion)),
       SlotText(d.szInstallationDate), SlotText(d.szInstallationTime),
       SlotText(d.szSequenceNumber), SlotText(d.szUserCnpj), SlotText(d.szSource),
       d.iFirstNumber, d.iLastNumber, SlotText(d.szFirstDate), SlotText(d.szLastDate), szLibrary,
       bLater() ? "AC1704 02.00.00" : "AC1704 01.00.00"},
      bLater());
  WriteLine(sLine + "\n", 1);
  MarkWritten(1);
  // From here on WriteE11 writes directly. The lines held until now follow in the order they came,
  // with the serial and model of the finished identification; clearing the list keeps another E01
  // from repeating them.
  m_bE01Written = true;
  for (const stCtpCounters& counters : m_heldE11) PutE11(counters);
  m_heldE11.clear();
}

// Merges one record into the taxpayer that E02 shows. Texts given replace the stored ones, but the
// IE, the grand total and the user number have rules of their own.
void CCotepeWriter::SetTaxpayer(const stCtpTaxpayerRecord& r) {
  ReplaceIfGiven(m_taxpayer.szSerial, SlotText(r.szSerial));
  ReplaceIfGiven(m_taxpayer.szModel, SlotText(r.szModel));
  ReplaceIfGiven(m_taxpayer.szCnpj, SlotText(r.szCnpj));
  // Stored in cleaned form, so the line needs no further treatment of it.
  if (r.szIe[0] != 0) SetSlot(m_taxpayer.szIe, CleanIe(SlotText(r.szIe)));
  ReplaceIfGiven(m_taxpayer.szName, SlotText(r.szName));
  ReplaceIfGiven(m_taxpayer.szAddress, SlotText(r.szAddress));
  ReplaceIfGiven(m_taxpayer.szRegistrationDate, SlotText(r.szRegistrationDate));
  ReplaceIfGiven(m_taxpayer.szRegistrationTime, SlotText(r.szRegistrationTime));
  ReplaceIfGiven(m_taxpayer.szCro, SlotText(r.szCro));
  std::string_view sTotal = SlotText(r.szGrandTotal);
  if (!sTotal.empty()) {
    int64_t llTotal = llDigitsToInt64(sTotal);
    // The grand total only grows: with 1500 stored, a record with 1200 changes nothing and one
    // with 1800 replaces it. The comparison is made on numbers, so leading zeros and unequal
    // lengths do not matter.
    if (llTotal > 0 && llTotal > llDigitsToInt64(SlotText(m_taxpayer.szGrandTotal))) {
      SetSlot(m_taxpayer.szGrandTotal, sTotal);
    }
  }
  std::string_view sUser = SlotText(r.szUserNumber);
  // Unlike the other fields this one is set on each call: without a number in the record, the
  // writer's current user number replaces the stored one.
  SetSlot(m_taxpayer.szUserNumber, sUser.empty() ? SlotText(m_szUserNumber) : sUser);
}

// Writes the taxpayer as merged so far, so it belongs after the last SetTaxpayer call; a later
// record cannot change the line.
void CCotepeWriter::EmitE02() { PutE02(); }

void CCotepeWriter::PutE02() {
  const stCtpTaxpayer& t = m_taxpayer;
  std::string sLine = FormLine(
      kE02,
      {"E02", SlotText(t.szSerial), "", SlotText(t.szModel), SlotText(t.szCnpj), SlotText(t.szIe),
       SlotText(t.szName), SlotText(t.szAddress), SlotText(t.szRegistrationDate),
       SlotText(t.szRegistrationTime), SlotText(t.szCro), SlotText(t.szGrandTotal),
       SlotText(t.szUserNumber)},
      bLater());
  WriteLine(sLine + "\n", 2);
  MarkWritten(2);
}

// The letter parameter has no name because its column is left blank; it only keeps the argument
// list like that of the other head values. The same holds for E04 to E10. The line goes out at
// once, and its mark tells the fill step that the register is present.
void CCotepeWriter::WriteE03(const char* szSerial, uint8_t, const char* szModel,
                             const char* szUserNumber, const char* szDate, const char* szTime,
                             const char* szField1, const char* szField2, const char* szField3) {
  WriteLine(FormLine(kE03, {"E03", szSerial, "", szModel, szUserNumber, szDate, szTime, szField1,
                            szField2, szField3},
                     bLater()) + "\n",
            3);
  MarkWritten(3);
}

void CCotepeWriter::WriteE04(const char* szSerial, uint8_t, const char* szModel,
                             const char* szUserNumber, const char* szDate, const char* szTime,
                             const char* szUserCnpj, const char* szIe, const char* szCro,
                             const char* szGrandTotal) {
  // The IE column shows the text from its seventh character.
  std::string_view sIe = Text(szIe);
  // "ABCDEF12345678" shows as "12345678". A text of six characters or fewer leaves the column
  // empty, and the size test also keeps substr from throwing on a shorter one.
  sIe = sIe.size() > 6 ? sIe.substr(6) : std::string_view();
  WriteLine(FormLine(kE04, {"E04", szSerial, "", szModel, szUserNumber, szDate, szTime, szUserCnpj,
                            sIe, szCro, szGrandTotal},
                     bLater()) + "\n",
            4);
  MarkWritten(4);
}

void CCotepeWriter::WriteE05(const char* szSerial, uint8_t, const char* szModel,
                             const char* szUserCnpj, const char* szDate, const char* szTime,
                             const char* szCodingWord) {
  WriteLine(FormLine(kE05, {"E05", szSerial, "", szModel, szUserCnpj, szDate, szTime, szCodingWord},
                     bLater()) + "\n",
            5);
  MarkWritten(5);
}

void CCotepeWriter::WriteE06(const char* szSerial, uint8_t, const char* szModel,
                             const char* szUserCnpj, const char* szDate, const char* szTime,
                             const char* szCurrencySymbol) {
  WriteLine(FormLine(kE06, {"E06", szSerial, "", szModel, szUserCnpj, szDate, szTime,
                            szCurrencySymbol},
                     bLater()) + "\n",
            6);
  MarkWritten(6);
}

void CCotepeWriter::WriteE07(const char* szSerial, uint8_t, const char* szModel,
                             const char* szVersion, const char* szDate) {
  WriteLine(FormLine(kE07, {"E07", szSerial, "", szModel, szVersion, szDate}, bLater()) + "\n", 7);
  MarkWritten(7);
}

void CCotepeWriter::WriteE08(const char* szSerial, uint8_t, const char* szModel,
                             const char* szField14, const char* szField20) {
  WriteLine(FormLine(kE08, {"E08", szSerial, "", szModel, szField14, szField20}, bLater()) + "\n",
            8);
  MarkWritten(8);
}

// The short form of E09, also used for the placeholder, which passes a blank as indicator.
void CCotepeWriter::WriteE09(const char* szSerial, uint8_t, const char* szModel, const char* szCro,
                             const char* szDate, const char* szTime, char cIndicator) {
  WriteLine(FormLine(kE09, {"E09", szSerial, "", szModel, szCro, szDate, szTime, Chr(cIndicator)},
                     bLater()) + "\n",
            9);
  MarkWritten(9);
}

// Marks register 9 just as WriteE09 does, so a caller picks one of the two forms for a line.
void CCotepeWriter::WriteE09Ext(const char* szSerial, uint8_t, const char* szModel,
                                const char* szCro, const char* szDate, const char* szTime,
                                char cIndicator, char cSecondIndicator, const char* szField4,
                                const char* szField9) {
  WriteLine(FormLine(kE09Ext, {"E09", szSerial, "", szModel, szCro, szDate, szTime,
                               Chr(cIndicator), Chr(cSecondIndicator), szField4, szField9},
                     bLater()) + "\n",
            9);
  MarkWritten(9);
}

void CCotepeWriter::WriteE10(const char* szSerial, uint8_t, const char* szModel, const char* szCfd,
                             const char* szDate, const char* szFirstCoo, const char* szLastCoo,
                             const char* szUserCnpj) {
  // The two COO texts go through Text, so a null pointer for either is treated as an empty number.
  WriteLine(FormLine(kE10, {"E10", szSerial, "", szModel, szCfd, szDate, Text(szFirstCoo),
                            Text(szLastCoo), szUserCnpj},
                     bLater()) + "\n",
            10);
  MarkWritten(10);
}

void CCotepeWriter::WriteE11(const stCtpCounters& c) {
  // Marked even when the line is only held, or the fill step would add a placeholder beside the
  // waiting line.
  MarkWritten(11);
  // The identification reaches the writer as late as the run's finish (a type's own source, or
  // the other sources' at the finish): the line waits for it.
  if (m_bE01Written) {
    PutE11(c);
  } else {
    // The list keeps its own copy, so the caller may reuse its counters before E01 is written.
    m_heldE11.push_back(c);
  }
}

// Serial and model come from the identification and not from the counters, so this must not run
// before the identification is complete.
void CCotepeWriter::PutE11(const stCtpCounters& c) {
  WriteLine(FormLine(kE11,
                     {"E11", SlotText(m_ident.szSerial), "", SlotText(m_ident.szModel),
                      SlotText(c.szCro), SlotText(c.szCrz), SlotText(c.szCoo), SlotText(c.szGnf),
                      SlotText(c.szCcf), SlotText(c.szSixthCounter), SlotText(c.szSeventhCounter),
                      SlotText(c.szGrg), SlotText(c.szNinthCounter), SlotText(c.szCfd),
                      SlotText(c.szGrandTotal), SlotText(c.szDate), SlotText(c.szTime)},
                     bLater()) + "\n",
            11);
}

// Merges a record into the table slot of its CRZ, so several sources can each supply part of one
// reduction. Nothing is written until EmitE12 and EmitE13 go through the table.
void CCotepeWriter::StoreReduction(const stCtpReductionRecord& r) {
  int32_t iCrz = iNumberOf(SlotText(r.szCrz));
  // The capacity itself is a valid index, as the Emit loops also run up to and including it. A CRZ
  // outside the table is counted and dropped, since it would reach beyond the array.
  if (iCrz < 0 || iCrz > m_iCapacity) {
    ++m_iIgnoredReductions;
    return;
  }
  stCtpReduction& slot = m_pReductions[iCrz];
  ReplaceIfGiven(slot.szSerial, SlotText(r.szSerial));
  ReplaceIfGiven(slot.szModel, SlotText(r.szModel));
  ReplaceIfGiven(slot.szUserNumber, SlotText(r.szUserNumber));
  ReplaceIfGiven(slot.szCrz, SlotText(r.szCrz));
  // The COO is cut to nine characters in the later layout and six in the earlier one before it is
  // stored.
  ReplaceIfGiven(slot.szCoo, SlotText(r.szCoo).substr(0, bLater() ? 9 : 6));
  ReplaceIfGiven(slot.szCro, SlotText(r.szCro));
  ReplaceIfGiven(slot.szMovementDate, SlotText(r.szMovementDate));
  ReplaceIfGiven(slot.szEmissionDate, SlotText(r.szEmissionDate));
  ReplaceIfGiven(slot.szEmissionTime, SlotText(r.szEmissionTime));
  ReplaceIfGiven(slot.szGrossSales, SlotText(r.szGrossSales));
  if (r.cIssqnDiscount != 0) slot.cIssqnDiscount = r.cIssqnDiscount;
}

// Totalisers carry no position of their own: it follows from the order of calls. Those of one
// reduction must come one after another, since a change of CRZ starts again at the first slot.
void CCotepeWriter::StoreTotaliser(const char* szCrz, const char* szCode, const char* szValue) {
  int32_t iCrz = iNumberOf(Text(szCrz));
  if (iCrz != m_iTotaliserCrz) m_iTotaliserSlot = 0;
  if (iCrz < 0 || iCrz > m_iCapacity) {
    ++m_iIgnoredReductions;
    return;
  }
  // A full row drops the totaliser and counts it; going on would write into the row of the next
  // CRZ.
  if (m_iTotaliserSlot >= iTotaliserSlots()) {
    ++m_iIgnoredTotalisers;
    return;
  }
  // One flat array holds a row of iTotaliserSlots() entries per CRZ: with 30 slots, the third
  // totaliser of CRZ 2 is at 2 * 30 + 2 = 62. The cast makes the product a size_t, so it cannot
  // overflow 32-bit arithmetic.
  stCtpTotaliser& totaliser =
      m_pTotalisers[static_cast<size_t>(iCrz) * iTotaliserSlots() + m_iTotaliserSlot];
  ReplaceIfGiven(totaliser.szCode, Text(szCode));
  ReplaceIfGiven(totaliser.szValue, Text(szValue));
  ++m_iTotaliserSlot;
  m_iTotaliserCrz = iCrz;
}

// Decides whether a stored reduction is written. The answer depends on the merged source and
// taxpayer name, so it is settled only when the last identification and taxpayer records are in.
bool CCotepeWriter::bSelected(const stCtpReduction& slot) const {
  std::string_view sSource = SlotText(m_ident.szSource);
  // A date slot filled with blanks counts as no date.
  bool bMovementDate = slot.szMovementDate[0] != 0 && slot.szMovementDate[0] != ' ';
  // Rule A covers "MF" and "MFD" alike and asks for a COO, plus a movement date unless the
  // taxpayer name is blank. Rule B, for mixed sources, asks for the date alone. With source "MFD",
  // a COO, a known name and no date, a reduction is left out.
  bool bRuleA = slot.szCoo[0] != 0 && sSource.substr(0, 2) == "MF" &&
                (bIsAllBlank(m_taxpayer.szName, static_cast<int>(strnlen(m_taxpayer.szName,
                                                                          sizeof m_taxpayer.szName))) ||
                 bMovementDate);
  bool bRuleB = bMovementDate && sSource == "TDM";
  return bRuleA || bRuleB;
}

void CCotepeWriter::EmitE12() {
  // The table index is the CRZ, so walking it upwards gives reduction order without a sort,
  // whatever order the records came in.
  for (int32_t i = 0; i <= m_iCapacity; ++i) {
    const stCtpReduction& slot = m_pReductions[i];
    if (bSelected(slot) && slot.szSerial[0] != 0) PutE12(slot);
  }
}

// Writes the slot without testing it; EmitE12 does the choosing, and the fill step relies on this
// for its placeholder.
void CCotepeWriter::PutE12(const stCtpReduction& s) {
  WriteLine(FormLine(kE12,
                     {"E12", SlotText(s.szSerial), "", SlotText(s.szModel), SlotText(s.szUserNumber),
                      SlotText(s.szCrz), SlotText(s.szCoo), SlotText(s.szCro),
                      SlotText(s.szMovementDate), SlotText(s.szEmissionDate),
                      SlotText(s.szEmissionTime), SlotText(s.szGrossSales), Chr(s.cIssqnDiscount)},
                     bLater()) + "\n",
            12);
  MarkWritten(12);
}

void CCotepeWriter::EmitE13() {
  for (int32_t i = 0; i <= m_iCapacity; ++i) {
    const stCtpReduction& slot = m_pReductions[i];
    if (!bSelected(slot)) continue;
    const stCtpTotaliser* pList = &m_pTotalisers[static_cast<size_t>(i) * iTotaliserSlots()];
    // The slots of a row are filled from the front, so the first empty code ends the list. The
    // bound is tested first, as a full row has no empty entry and the next one belongs to another
    // CRZ.
    for (int n = 0; n < iTotaliserSlots() && pList[n].szCode[0] != 0; ++n) PutE13(slot, pList[n]);
  }
}

// The totaliser supplies only code and value; serial, model, user number and CRZ come from its
// reduction, so both must be of the same CRZ.
void CCotepeWriter::PutE13(const stCtpReduction& s, const stCtpTotaliser& t) {
  WriteLine(FormLine(kE13,
                     {"E13", SlotText(s.szSerial), "", SlotText(s.szModel), SlotText(s.szUserNumber),
                      SlotText(s.szCrz), SlotText(t.szCode), SlotText(t.szValue)},
                     bLater()) + "\n",
            13);
  MarkWritten(13);
}

}  // namespace norvane
