/*
 * Turns the records of an ECF's run into the fixed-width lines of the PAF-ECF registers and
 * assembles the output file. Setters and Store methods merge what they get into m_ident and two
 * tables indexed by CRZ, while OtherDocument forms its R06 line at once. The lines formed here
 * pass through FormLine with a field table and then WriteLine, which also marks the register as
 * written so that the fill step can tell what is still empty. R01 needs the reduction days
 * gathered by OtherDocument, so it has to be written after the documents. Close and
 * WriteNoDataNotice share m_bReductionSeen, which decides whether the registers or the notice get
 * the output name.
 */
#include "writers/paf_writer.h"

#include <cstring>
#include <string>

#include "frame/library_log.h"
#include "frame/text_routines.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "writers/fixed_fields.h"

namespace norvane {
namespace {

using F = eFieldForm;

constexpr char kNoDataNotice[] = "N\xE3o existe jornada fiscal no intervalo solicitado.";

// Indexed by register number less one; Close copies the files in this order, which puts the
// registers in ascending order in the output.
const char* const kTempNames[CPafWriter::kRegisters] = {
    "paf_tmp_01.tmp", "paf_tmp_02.tmp", "paf_tmp_03.tmp", "paf_tmp_04.tmp",
    "paf_tmp_05.tmp", "paf_tmp_06.tmp", "paf_tmp_07.tmp",
};

// The three ECF columns that R02, R03 and R06 share, so a changed width here moves the columns of
// all three. R01 spells them out because type and brand stand between its letter and model.
#define PAF_HEAD {"serial", 20, F::kLeft}, {"MF letter", 1, F::kChar}, {"model", 20, F::kLeft}

// The values WriteR01 passes are matched by position, 22 in all: a field added, removed or moved
// here needs the same change there.
const stFixedField kR01[] = {
    {"register", 3, F::kFixed},          {"serial", 20, F::kLeft},
    {"MF letter", 1, F::kChar},          {"ECF type", 7, F::kLeft},
    {"brand", 20, F::kLeft},             {"model", 20, F::kLeft},
    {"basic-software version", 10, F::kLeft}, {"installation date", 8, F::kRight},
    {"installation time", 6, F::kRight}, {"ECF number", 3, F::kRight},
    {"user CNPJ", 14, F::kRight},        {"user IE", 14, F::kRight},
    {"developer CNPJ", 14, F::kRight},   {"developer IE", 14, F::kRight},
    {"developer IM", 14, F::kRight},     {"developer name", 40, F::kLeft},
    {"PAF name", 40, F::kLeft},          {"PAF version", 10, F::kLeft},
    {"PAF MD5", 32, F::kLeft},           {"first date", 8, F::kRight},
    {"last date", 8, F::kRight},         {"requirements version", 4, F::kLeft},
};
// Two places pass values for this table, WriteR02 and the filler in FillReductionRegisters; both
// must follow its order.
const stFixedField kR02[] = {
    {"register", 3, F::kFixed},        PAF_HEAD,
    {"user number", 2, F::kRight},     {"CRZ", 6, F::kRight},
    {"COO", 6, F::kRight},             {"CRO", 6, F::kRight},
    {"movement date", 8, F::kRight},   {"emission date", 8, F::kRight},
    {"emission time", 6, F::kRight},   {"gross sales", 14, F::kRight},
    {"ISSQN discount", 1, F::kChar},
};
const stFixedField kR03[] = {
    {"register", 3, F::kFixed},    PAF_HEAD,
    {"user number", 2, F::kRight}, {"CRZ", 6, F::kRight},
    {"totaliser", 7, F::kLeft},    {"value", 13, F::kRight},
};
// The counters are kNumber because OtherDocument passes them as integers, not as digit texts.
const stFixedField kR06[] = {
    {"register", 3, F::kFixed},   PAF_HEAD,
    {"user number", 2, F::kLeft}, {"COO", 6, F::kNumber},
    {"GNF", 6, F::kNumber},       {"GRG", 6, F::kNumber},
    {"CDC", 4, F::kNumber},       {"denomination", 2, F::kRight},
    {"date", 8, F::kLeft},        {"time", 6, F::kLeft},
};

// A string_view built from a null pointer is undefined behaviour, so a null argument becomes an
// empty view here.
std::string_view Text(const char* sz) { return std::string_view(sz ? sz : ""); }

// Merges instead of overwriting: an empty text leaves the slot as it was, so a later, less
// complete record does not erase earlier data. Longer texts are cut to the slot's width.
template <size_t N>
void SetIfGiven(char (&szSlot)[N], std::string_view sText) {
  if (!sText.empty()) SetSlot(szSlot, sText);
}

// The IE as R01 prints it: of its first 31 characters the digits, letters, ".", "-" and "/";
// when more than 14 remain, the digits alone.
std::string FilterIe(std::string_view sIe) {
  sIe = sIe.substr(0, 31);
  std::string sKept, sDigits;
  for (char c : sIe) {
    unsigned char u = static_cast<unsigned char>(c);
    if (bIsDigit(u)) sDigits += c;
    if (bIsDigit(u) || bIsAlpha(u) || c == '.' || c == '-' || c == '/') sKept += c;
  }
  return (sKept.size() > 14 ? sDigits : sKept).substr(0, 14);
}

// The basic-software version of R01: as stored when it holds a dot, otherwise its characters
// two by two joined by dots, a short pair padded with blanks on the left.
std::string VersionText(std::string_view sVersion) {
  if (sVersion.find('.') != std::string_view::npos) return std::string(sVersion);
  std::string s;
  for (size_t nPair = 0; nPair < 3; ++nPair) {
    // The size test comes first because substr throws when its start lies beyond the end. Example:
    // "10500" gives "10.50. 0", and "1" gives " 1.  .  "; characters after the sixth are dropped.
    std::string_view sPair = nPair * 2 < sVersion.size() ? sVersion.substr(nPair * 2, 2) : "";
    if (nPair > 0) s += '.';
    s.append(2 - sPair.size(), ' ');
    s += sPair;
  }
  return s;
}

}  // namespace

// "A" for 1 ... "Z" for 26. A larger code would print a byte that is no letter, so it is logged
// and printed as none.
char CPafWriter::cLetterOf(uint8_t bCode) {
  if (bCode == 0) return 0;
  if (bCode > 26) {
    // The literal is split after \xF3 because a hex escape takes in every hex digit that follows,
    // and the "d" of the next word is one.
    LibraryLogOddity("PAF-ECF: c\xF3" "digo de letra da MF adicional %u n\xE3o \xE9 letra, impresso em branco", bCode);
    return 0;
  }
  return static_cast<char>(64 + bCode);
}

// A negative capacity counts as 0. The tables are indexed directly by CRZ from 0 to the capacity
// inclusive, hence the extra slot: capacity 100 gives 101 reductions and 101 * 40 = 4040
// totalisers.
CPafWriter::CPafWriter(int32_t iCapacity)
    : m_iCapacity(iCapacity < 0 ? 0 : iCapacity), m_files(m_status, kTempNames, kRegisters) {
  size_t nSlots = static_cast<size_t>(m_iCapacity) + 1;
  m_pReductions = MakeZeroedTable<stPafReduction>(nSlots);
  m_pTotalisers = MakeZeroedTable<stPafTotaliser>(nSlots * kTotaliserSlots);
  m_pItems = std::make_unique<stPafItem[]>(kItemSlots);
  m_pPayments = std::make_unique<stPafPayment[]>(kPaymentSlots);
}

CPafWriter::~CPafWriter() {
  // Close clears m_bOpen even when it fails, so this logs only a run that was opened and never
  // closed.
  if (m_bOpen) LibraryLogf("Arquivo PAF-ECF abandonado antes de completo: %s", m_sOutputPath.c_str());
}

// Blanks the identification, so it must precede SetEcfIdentification and SetDeveloper. The
// reduction and totaliser tables, the reduction days and the written marks are not touched, as one
// writer serves one run.
void CPafWriter::Reset(int32_t, int32_t, int32_t) {
  m_ident = {};
  m_ident.cLetter = ' ';
  m_coupon = {};
  for (int i = 0; i < kPaymentSlots; ++i) m_pPayments[i] = {};
  m_iPaymentCount = 0;
  // Only the pending mark is cleared; bHeld and the item's data stay in the slot.
  for (int i = 0; i < kItemSlots; ++i) m_pItems[i].bPending = false;
  m_cR06Letter = ' ';
  m_bDefaultLetter = 0;
}

const char* CPafWriter::TempFileName(int iIndex) { return kTempNames[iIndex]; }

void CPafWriter::Open(const char* szOutputPath, const char* szTempFolder) {
  m_files.CloseAll();
  // Cleared before the length check, so that after a refused path Close finds no open run and only
  // logs.
  m_bOpen = false;
  std::string_view sOutput = Text(szOutputPath);
  std::string_view sFolder = Text(szTempFolder);
  if (sOutput.size() > kPathLimit || sFolder.size() > kPathLimit) {
    m_status.Fail("Caminho com mais de 1023 caracteres recusado:", sOutput.size() > kPathLimit ? sOutput : sFolder);
    return;
  }
  m_sOutputPath = std::string(sOutput);
  // Set before the working files are opened: a failure there does not stop the run, and Close
  // decides by the status kept.
  m_bOpen = true;
  m_bClosed = false;
  m_files.OpenAll(sFolder);
}

// Replaces the initial "01"; null or empty text leaves the number empty. R06 prints it on each
// line, R02 and R03 only for a reduction that has no number of its own.
void CPafWriter::SetUserNumber(const char* szUserNumber) {
  SetSlot(m_szUserNumber, Text(szUserNumber).substr(0, 2));
}

// Feeds two sets of values under different rules. The R01 fields keep their old content when the
// record gives none, while the filler and default serial and model are overwritten even with an
// empty text. A letter code of 0 changes neither the R01 letter nor the default one.
void CPafWriter::SetEcfIdentification(const stPafIdentRecord& ident) {
  std::string_view sSerial = SlotText(ident.szSerial);
  std::string_view sModel = SlotText(ident.szModel);
  SetIfGiven(m_ident.szSerial, sSerial);
  SetSlot(m_szFillerSerial, sSerial);
  SetSlot(m_szDefaultSerial, sSerial);
  if (ident.bLetter != 0) {
    m_ident.cLetter = cLetterOf(ident.bLetter);
    // R01 prints the letter as stored, so "none" has to be a blank and not a zero byte.
    if (m_ident.cLetter == 0) m_ident.cLetter = ' ';
    m_bDefaultLetter = ident.bLetter;
  }
  SetIfGiven(m_ident.szEcfType, SlotText(ident.szEcfType));
  SetIfGiven(m_ident.szBrand, SlotText(ident.szBrand));
  SetIfGiven(m_ident.szModel, sModel);
  SetSlot(m_szFillerModel, sModel);
  SetSlot(m_szDefaultModel, sModel);
  // The first version, installation date and time given stay.
  if (m_ident.szSoftwareVersion[0] == 0) SetIfGiven(m_ident.szSoftwareVersion, SlotText(ident.szSoftwareVersion));
  if (m_ident.szInstallationDate[0] == 0) SetIfGiven(m_ident.szInstallationDate, SlotText(ident.szInstallationDate));
  if (m_ident.szInstallationTime[0] == 0) SetIfGiven(m_ident.szInstallationTime, SlotText(ident.szInstallationTime));
  SetIfGiven(m_ident.szSequenceNumber, SlotText(ident.szSequenceNumber));
  SetIfGiven(m_ident.szUserCnpj, SlotText(ident.szUserCnpj));
  std::string_view sIe = SlotText(ident.szUserIe);
  // The test is on the text before filtering: an IE of which the filter keeps nothing still
  // replaces the stored one with an empty text.
  if (!sIe.empty()) SetSlot(m_ident.szUserIe, FilterIe(sIe));
}

void CPafWriter::SetDeveloper(const stPafDeveloperRecord& developer) {
  stPafDeveloperRecord& d = m_ident.developer;
  SetIfGiven(d.szCnpj, SlotText(developer.szCnpj));
  SetIfGiven(d.szIe, SlotText(developer.szIe));
  SetIfGiven(d.szIm, SlotText(developer.szIm));
  SetIfGiven(d.szName, SlotText(developer.szName));
  SetIfGiven(d.szProgramName, SlotText(developer.szProgramName));
  SetIfGiven(d.szProgramVersion, SlotText(developer.szProgramVersion));
  SetIfGiven(d.szProgramMd5, SlotText(developer.szProgramMd5));
  SetIfGiven(d.szRequirementsVersion, SlotText(developer.szRequirementsVersion));
}

// Sets only the fallback values and leaves m_ident alone, so R01 does not change. Here a letter
// code of 0 is stored too.
void CPafWriter::SetEcfSerial(const char* szSerial, uint8_t bLetter, const char* szModel) {
  SetSlot(m_szFillerSerial, Text(szSerial));
  SetSlot(m_szDefaultSerial, Text(szSerial));
  SetSlot(m_szFillerModel, Text(szModel));
  SetSlot(m_szDefaultModel, Text(szModel));
  m_bDefaultLetter = bLetter;
}

// The CRZ is the table index, so several records of one reduction complete the same slot, the
// later non-empty text winning. With capacity 100, "000100" goes to slot 100 and "000101" is only
// counted for the log.
void CPafWriter::StoreReduction(const stCtpReductionRecord& r) {
  int64_t llCrz = llDigitsToInt64(SlotText(r.szCrz));
  if (SlotText(r.szCrz).empty() || llCrz > m_iCapacity) {
    ++m_iIgnoredReductions;
    return;
  }
  stPafReduction& slot = m_pReductions[static_cast<size_t>(llCrz)];
  SetIfGiven(slot.szSerial, SlotText(r.szSerial));
  if (r.bLetter != 0) slot.cLetter = cLetterOf(r.bLetter);
  SetIfGiven(slot.szModel, SlotText(r.szModel));
  SetIfGiven(slot.szUserNumber, SlotText(r.szUserNumber));
  SetIfGiven(slot.szCrz, SlotText(r.szCrz));
  SetIfGiven(slot.szCoo, SlotText(r.szCoo));
  SetIfGiven(slot.szCro, SlotText(r.szCro));
  SetIfGiven(slot.szMovementDate, SlotText(r.szMovementDate));
  SetIfGiven(slot.szEmissionDate, SlotText(r.szEmissionDate));
  SetIfGiven(slot.szEmissionTime, SlotText(r.szEmissionTime));
  SetIfGiven(slot.szGrossSales, SlotText(r.szGrossSales));
  if (r.cIssqnDiscount != 0) slot.cIssqnDiscount = r.cIssqnDiscount;
}

// Totalisers carry no position: each takes the next slot of its reduction, and a change of CRZ
// starts again at slot 0. A reduction's totalisers must therefore arrive in one run; coming back
// to a CRZ later writes over its first slots.
void CPafWriter::StoreTotaliser(const char* szCrz, const char* szCode, const char* szValue) {
  std::string_view sCrz = Text(szCrz);
  int64_t llCrz = sCrz.empty() ? -1 : llDigitsToInt64(sCrz);
  if (llCrz != m_iTotaliserCrz) m_iTotaliserSlot = 0;
  if (llCrz < 0 || llCrz > m_iCapacity) {
    ++m_iIgnoredReductions;
    return;
  }
  int32_t iCrz = static_cast<int32_t>(llCrz);
  // The 41st and later totalisers of a reduction are counted and dropped; without this test they
  // would run into the slots of the next CRZ.
  if (m_iTotaliserSlot >= kTotaliserSlots) {
    ++m_iIgnoredTotalisers;
  } else {
    stPafTotaliser& slot =
        m_pTotalisers[static_cast<size_t>(iCrz) * kTotaliserSlots + static_cast<size_t>(m_iTotaliserSlot)];
    SetIfGiven(slot.szCode, Text(szCode));
    SetIfGiven(slot.szValue, Text(szValue));
    ++m_iTotaliserSlot;
  }
  m_iTotaliserCrz = iCrz;
}

// A slot counts as used once it has a COO or a movement date that does not start with a blank.
// Totalisers stored for a CRZ without either produce no R03 line.
bool CPafWriter::bPresent(const stPafReduction& slot) const {
  return slot.szCoo[0] != 0 || (slot.szMovementDate[0] != 0 && slot.szMovementDate[0] != ' ');
}

// Takes the register from 1 to 7, while files and marks count from 0. The mark is set before the
// write, whatever its result.
void CPafWriter::WriteLine(std::string_view sLine, int iRegister) {
  int iIndex = iRegister - 1;
  m_abWritten[iIndex] = 1;
  m_files.Write(iIndex, sLine, "\n");
}

void CPafWriter::WriteR01() {
  const stPafIdentification& id = m_ident;
  const stPafDeveloperRecord& d = id.developer;
  std::string sVersion = VersionText(SlotText(id.szSoftwareVersion));
  std::string sFirst = DateYmd(m_iFirstReductionDay);
  std::string sLast = DateYmd(m_iLastReductionDay);
  WriteLine(FormLine(kR01,
                     {"R01", SlotText(id.szSerial), Chr(id.cLetter), SlotText(id.szEcfType),
                      SlotText(id.szBrand), SlotText(id.szModel), sVersion,
                      SlotText(id.szInstallationDate), SlotText(id.szInstallationTime),
                      SlotText(id.szSequenceNumber), SlotText(id.szUserCnpj), SlotText(id.szUserIe),
                      SlotText(d.szCnpj), SlotText(d.szIe), SlotText(d.szIm), SlotText(d.szName),
                      SlotText(d.szProgramName), SlotText(d.szProgramVersion),
                      SlotText(d.szProgramMd5), sFirst, sLast, SlotText(d.szRequirementsVersion)},
                     false),
            1);
}

// Serial and letter are taken as a pair: once R01 has a serial its letter counts too, even a blank
// one, so the two never come from different sources. The model is chosen on its own. The views
// point into m_ident or the caller's texts and must not outlive them.
CPafWriter::stEcfName CPafWriter::R01Name(std::string_view sSerial, char cLetter, std::string_view sModel) const {
  stEcfName name{sSerial, cLetter, sModel};
  if (m_ident.szSerial[0] != 0) {
    name.sSerial = SlotText(m_ident.szSerial);
    name.cLetter = m_ident.cLetter;
  }
  if (m_ident.szModel[0] != 0) name.sModel = SlotText(m_ident.szModel);
  return name;
}

std::string_view CPafWriter::UserNumberOf(const stPafReduction& slot) const {
  return slot.szUserNumber[0] != 0 ? SlotText(slot.szUserNumber) : SlotText(m_szUserNumber);
}

// Walking the table by index gives the lines in CRZ order, whatever order the reductions arrived
// in.
void CPafWriter::WriteR02() {
  for (int32_t i = 0; i <= m_iCapacity; ++i) {
    const stPafReduction& s = m_pReductions[static_cast<size_t>(i)];
    if (!bPresent(s)) continue;
    const stEcfName ecf = R01Name(SlotText(s.szSerial), s.cLetter, SlotText(s.szModel));
    WriteLine(FormLine(kR02,
                       {"R02", ecf.sSerial, Chr(ecf.cLetter), ecf.sModel,
                        UserNumberOf(s), SlotText(s.szCrz), SlotText(s.szCoo),
                        SlotText(s.szCro), SlotText(s.szMovementDate), SlotText(s.szEmissionDate),
                        SlotText(s.szEmissionTime), SlotText(s.szGrossSales), Chr(s.cIssqnDiscount)},
                       false),
              2);
  }
}

void CPafWriter::WriteR03() {
  for (int32_t i = 0; i <= m_iCapacity; ++i) {
    const stPafReduction& s = m_pReductions[static_cast<size_t>(i)];
    if (!bPresent(s)) continue;
    const stEcfName ecf = R01Name(SlotText(s.szSerial), s.cLetter, SlotText(s.szModel));
    for (int j = 0; j < kTotaliserSlots; ++j) {
      const stPafTotaliser& t = m_pTotalisers[static_cast<size_t>(i) * kTotaliserSlots + static_cast<size_t>(j)];
      // Slots are filled from 0 upwards, so the first empty code ends the list.
      if (t.szCode[0] == 0) break;
      WriteLine(FormLine(kR03,
                         {"R03", ecf.sSerial, Chr(ecf.cLetter), ecf.sModel,
                          UserNumberOf(s), SlotText(s.szCrz), SlotText(t.szCode),
                          SlotText(t.szValue)},
                         false),
                3);
    }
  }
}

// Has to run after WriteR02 and WriteR03, since it goes by their written marks, and before Close.
// A reduction without totalisers has its R02 line and gets only the R03 filler.
void CPafWriter::FillReductionRegisters() {
  const stEcfName ecf = R01Name(SlotText(m_szFillerSerial), cLetterOf(m_bDefaultLetter), SlotText(m_szFillerModel));
  if (!bWritten(2)) {
    WriteLine(FormLine(kR02,
                       {"R02", ecf.sSerial, Chr(ecf.cLetter), ecf.sModel, "00", "000000", "000000", "000000",
                        "", "", "", "00000000000000", ""},
                       false),
              2);
  }
  if (!bWritten(3)) {
    WriteLine(FormLine(kR03, {"R03", ecf.sSerial, Chr(ecf.cLetter), ecf.sModel, "00", "000000", "", "0000000000000"},
                       false),
              3);
  }
}

// First and last mean order of arrival, not smallest and largest: days 100, 101, 105 give 100 and
// 105, but 105 followed by 100 gives 105 and 100. The documents must come in date order.
void CPafWriter::NoteReductionDay(int32_t iDayNumber) {
  if (m_iFirstReductionDay == 0) m_iFirstReductionDay = iDayNumber;
  m_iLastReductionDay = iDayNumber;
}

void CPafWriter::OtherDocument(const char* szSerial, uint8_t bLetter, const char* szModel,
                               int32_t iCoo, int32_t iGnf, int32_t iGrg, int32_t iCdc,
                               const char* szDenomination, const char* szDate, const char* szTime,
                               int32_t iDayNumber) {
  std::string_view sDenomination = Text(szDenomination);
  if (sDenomination.starts_with("RZ")) {
    NoteReductionDay(iDayNumber);
    // This mark, not the reduction table, decides in Close and WriteNoDataNotice which content the
    // output gets.
    m_bReductionSeen = 1;
    return;
  }
  if (sDenomination.starts_with("LX") || sDenomination.starts_with("MF")) return;
  // A code of 16 or more leaves the letter of the previous R06 line in force; 0 sets it back to
  // blank.
  if (bLetter < 16) {
    char c = cLetterOf(bLetter);
    m_cR06Letter = c ? c : ' ';
  }
  // Only a null pointer takes the default; an empty text is passed on as empty. The same holds for
  // the model.
  std::string_view sSerial = szSerial ? std::string_view(szSerial) : SlotText(m_szDefaultSerial);
  std::string_view sModel = szModel ? std::string_view(szModel) : SlotText(m_szDefaultModel);
  WriteLine(FormLine(kR06,
                     {"R06", sSerial, Chr(m_cR06Letter), sModel, SlotText(m_szUserNumber), iCoo,
                      iGnf, iGrg, iCdc, sDenomination, Text(szDate), Text(szTime)},
                     false),
            6);
}

void CPafWriter::LogIgnored() {
  if (m_iIgnoredReductions > 0 || m_iIgnoredTotalisers > 0) {
    // Split before "es" because "e" is a hex digit and would be read as part of the escape.
    LibraryLogf("PAF-ECF: %d redu\xE7\xF5" "es fora de 0 a %d e %d totalizadores al\xE9m de %d posi\xE7\xF5" "es ignorados",
                m_iIgnoredReductions, m_iCapacity, m_iIgnoredTotalisers, kTotaliserSlots);
  }
}

// The order matters: the working files are rewound before they are read, and closed only after the
// copy because closing deletes them. Any failure kept by then, also one from early in the run,
// means that no register output is made.
void CPafWriter::Close() {
  if (!m_bOpen) {
    LibraryLogf("Arquivo PAF-ECF n\xE3o gravado: o gerador n\xE3o foi aberto (%s)", m_sOutputPath.c_str());
    return;
  }
  LogIgnored();
  m_files.RewindAll();
  m_held.Abandon();
  if (m_status.bFailed()) {
    LibraryLogf("Arquivo PAF-ECF n\xE3o gravado ap\xF3s uma falha: %s", m_sOutputPath.c_str());
  } else {
    bool bOk = m_held.Open(m_sOutputPath);
    // The first failed copy ends the loop and also skips the commit below, so a partial join never
    // gets the output name.
    for (int i = 0; bOk && i < kRegisters; ++i) bOk = m_held.CopyFrom(m_files.File(i));
    // Without a reduction the no-data notice takes the name instead: the registers wait.
    if (bOk) bOk = m_bReductionSeen != 0 ? m_held.Commit() : m_held.Finish();
    if (!bOk) m_held.Abandon();
  }
  m_files.CloseAll();
  m_bOpen = false;
  // Set after a failed assembly too, so a run without a reduction can still get its notice.
  m_bClosed = true;
}

void CPafWriter::WriteNoDataNotice() {
  // Does nothing until Close has run its course, and nothing in a run with a reduction, whose
  // registers already went to Commit.
  if (m_bReductionSeen != 0 || !m_bClosed) return;
  // The waiting registers are meant for the same output name, so they are given up before the
  // notice is opened.
  m_held.Abandon();
  CWriterOutput out(m_status);
  bool bOk = out.Open(m_sOutputPath) && out.Write(kNoDataNotice) && out.Commit();
  if (!bOk) {
    // The failure is kept; an earlier file under the name stays as it was.
    out.Abandon();
    LibraryLogf("Aviso de aus\xEAncia de dados do PAF-ECF n\xE3o gravado: %s", m_sOutputPath.c_str());
  }
}

}  // namespace norvane
