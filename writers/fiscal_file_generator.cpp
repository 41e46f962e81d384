// The file generator's object, selection, range, outputs and gates.
#include "writers/fiscal_file_generator.h"

#include <cstdio>

#include "frame/day_numbers.h"
#include "frame/library_log.h"
#include "mirror/mirror_text.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

constexpr int32_t kCapacityDefault = 3000;
constexpr int32_t kCapacityGeneration3 = 3500;
constexpr int32_t kCapacityGeneration4 = 3650;

// The constructor gives this capacity to both the Ato COTEPE and the PAF writer; a code other than
// 3 or 4 gets the default.
int32_t iCapacityOf(int32_t iGenerationCode) {
  if (iGenerationCode == 3) return kCapacityGeneration3;
  if (iGenerationCode == 4) return kCapacityGeneration4;
  return kCapacityDefault;
}

// The outputs in the order of their names' table.
struct stOutputRow {
  const char* szEnding;
  const char* szWhat;  // in the log lines
};
// Indexed directly by eOutput, so the rows must keep the enum's order; a swapped row would give
// one output the file ending and log name of another.
constexpr stOutputRow kOutputRows[CFiscalFileGenerator::kOutputs] = {
    {"_CTP.txt", "Ato COTEPE"}, {"_PAF.txt", "PAF-ECF"},   {"_ESP.txt", "espelho"},
    {"_.xml", "XML"},           {"_SIN.txt", "Sintegra"}, {"_SPED.txt", "SPED"},
};

// The registers of each SPED profile.
struct stSpedProfileRow {
  int32_t iProfile;
  // A full row has no closing 0, as the one for 256 shows; the search then stops at the array's
  // end.
  int32_t aiRegisters[8];  // 0 ends the list
};
// Profiles are compared as whole values, not as bits: 768 is 256 + 512, yet its row is no union of
// theirs, since it lacks 410.
constexpr stSpedProfileRow kSpedProfiles[] = {
    {256, {400, 405, 410, 420, 460, 470, 490, 495}},
    {512, {400, 405, 410, 425, 490}},
    {768, {400, 405, 420, 490}},
    {1024, {400, 405, 410, 425, 460, 470, 490, 495}},
};

// The Ato COTEPE file type's letter for the fill step.
char cFillLetter(int32_t iType) {
  // Types 1 and 5 share a letter. A type not listed gives 0, which bFinishCotepe passes on to the
  // fill step as it is.
  switch (iType) {
    case 1:
    case 5: return 'F';
    case 2: return 'M';
    case 3: return 'T';
    case 4: return 'Z';
    default: return 0;
  }
}

}  // namespace

CFiscalFileGenerator::CFiscalFileGenerator(int32_t iGenerationCode)
    : pCotepeWriter(std::make_unique<CCotepeWriter>(iCapacityOf(iGenerationCode))),
      pSpedWriter(std::make_unique<CSpedWriter>()),
      pPafWriter(std::make_unique<CPafWriter>(iCapacityOf(iGenerationCode))),
      m_iGenerationCode(iGenerationCode),
      m_bAllDates(iGenerationCode == 4 ? 1 : 0) {
  m_mirror.AllocMirrorBuffer();
}

CFiscalFileGenerator::~CFiscalFileGenerator() {
  // The writers remove their own working and temporary files, the staged set its own.
  m_mirror.FreeMirrorBuffer();
  // Covers a run that was opened and never closed, whose tally would otherwise outlive this
  // object.
  if (m_bTallying) EndLogOddityTally();
}

// ---- Selection and range ----

int CFiscalFileGenerator::iSetRange(int32_t iStart, int32_t iEnd, int32_t iKind) {
  m_iRangeStart = iStart;
  m_iRangeEnd = iEnd;
  m_iRangeKind = iKind;
  // Both capacity-bound writers get the same range as the gates below use, and the identifications
  // gathered for the former range are dropped with it.
  pCotepeWriter->Reset(iStart, iEnd, iKind);
  m_bCtpIdentificationTaken = false;
  m_ctpOtherIdentifications.clear();
  pPafWriter->Reset(iStart, iEnd, iKind);
  return 0;
}

int CFiscalFileGenerator::iGetRange(int32_t* piStart, int32_t* piEnd, int32_t* piKind) {
  if (piStart != nullptr) *piStart = m_iRangeStart;
  if (piEnd != nullptr) *piEnd = m_iRangeEnd;
  if (piKind != nullptr) *piKind = m_iRangeKind;
  return 0;
}

int CFiscalFileGenerator::iGetRange(int32_t& iStart, int32_t& iEnd, int32_t& iKind) {
  return iGetRange(&iStart, &iEnd, &iKind);
}

// Clears bits 8 to 15, the ones iSetXmlMask works from: 0x0312 leaves 0x0012 here and gives 0x03
// there.
int CFiscalFileGenerator::iSetMirrorMask(int32_t iValue) {
  m_iMirrorMask = iValue & ~0xFF00;
  return 0;
}

// Two values are special and must be tested before the shift: 0xFFFF selects nothing and 0x8000
// selects all sixteen bits. Otherwise the low byte is dropped and the rest moved down, so 0x0300
// becomes 3 and the gate's iBit is matched against bits 0 and 1.
int CFiscalFileGenerator::iSetXmlMask(int32_t iValue) {
  if (iValue == 0xFFFF) {
    m_iXmlMask = 0;
  } else if (iValue == 0x8000) {
    m_iXmlMask = 0xFFFF;
  } else {
    m_iXmlMask = (iValue & ~0xFF) >> 8;
  }
  return 0;
}

// One value carries two choices: the low byte is the Sintegra mask and the next byte, left in
// place, the SPED profile. 0x0405 gives mask 5 and profile 1024, which also turns on m_bSpedC495.
int CFiscalFileGenerator::iSetSintegraSpedMask(int32_t iValue) {
  m_iSintegraMask = iValue & 0xFF;
  m_iSpedProfile = iValue & 0xFF00;
  if (m_iSpedProfile == 1024) m_bSpedC495 = 1;
  return 0;
}

// Takes the profile unmasked. A non-zero value absent from kSpedProfiles still selects the SPED
// output, but bSpedRegisterSelected then answers 0 for each register.
int CFiscalFileGenerator::iSetSpedSelection(int32_t iProfile) {
  m_iSpedProfile = iProfile;
  return 0;
}

int CFiscalFileGenerator::iSetCotepeType(int32_t iType) {
  m_iCotepeType = iType;
  return 0;
}

int CFiscalFileGenerator::iSetPafEnabled(int32_t bFlag) {
  m_bPafEnabled = bFlag;
  return 0;
}

void CFiscalFileGenerator::SetMfSerialNumber(const char* szSerial) {
  // The limit is one less than the array's size, leaving room for the closing zero.
  SetSlot(szMfSerialNumber, ArgumentText(szSerial, sizeof szMfSerialNumber - 1));
}

// ---- Outputs ----

bool CFiscalFileGenerator::bSelected(eOutput output) const {
  // Worked out from the current masks at each call. Opening and closing both ask it, so the
  // selection must stay the same between them, or a writer would be finished without having been
  // opened, or left unfinished.
  switch (output) {
    case kOutCotepe: return m_iCotepeType != 0;
    case kOutPaf: return m_bPafEnabled != 0;
    case kOutMirror: return m_iMirrorMask != 0;
    case kOutXml: return m_iXmlMask != 0;
    case kOutSintegra: return m_iSintegraMask != 0;
    case kOutSped: return m_iSpedProfile != 0;
    default: return false;
  }
}

std::string CFiscalFileGenerator::OutputName(const char* szPrefix, eOutput output) {
  if (output < 0 || output >= kOutputs) return {};
  // Reads one character past the limit so that an overlong prefix is seen as such and gives an
  // empty name, instead of being cut to a valid-looking one.
  std::string sName(ArgumentText(szPrefix, kNameLimit + 1));
  sName += kOutputRows[output].szEnding;
  if (sName.size() > kNameLimit) return {};
  return sName;
}

namespace {

// A cut name would be another file's; a temporary name too long would fail mid-run.
bool bNameAndSiblingsFit(const std::string& sName) {
  return !sName.empty() && sName.size() + kSiblingExtra <= CFiscalFileGenerator::kNameLimit &&
         bOutputNameFits(sName);
}

}  // namespace

// Tests all the outputs whatever is selected, so the answer holds for later selections too;
// iCheckOutputNames tests just the selected ones.
bool CFiscalFileGenerator::bPrefixFitsEveryOutput(const char* szPrefix) {
  for (int i = 0; i < kOutputs; ++i) {
    if (!bNameAndSiblingsFit(OutputName(szPrefix, static_cast<eOutput>(i)))) return false;
  }
  return true;
}

// Returns 1 at the first selected output whose name does not fit, after logging it with at most 64
// characters of the prefix.
int CFiscalFileGenerator::iCheckOutputNames(const char* szPrefix) const {
  for (int i = 0; i < kOutputs; ++i) {
    eOutput output = static_cast<eOutput>(i);
    if (!bSelected(output)) continue;
    if (!bNameAndSiblingsFit(OutputName(szPrefix, output))) {
      LibraryLogf("Gerador de arquivos: o nome do arquivo %s do prefixo %.64s... (ou o seu tempor\xE1rio) \xE9 "
                  "longo demais; nenhuma sa\xED" "da criada",
                  kOutputRows[i].szWhat, std::string(ArgumentText(szPrefix, 64)).c_str());
      return 1;
    }
  }
  return 0;
}

int CFiscalFileGenerator::RemoveLeftovers(const char* szPrefix) {
  return RemoveLeftovers(std::vector<std::string>{szPrefix});
}

int CFiscalFileGenerator::RemoveLeftovers(const std::vector<std::string>& prefixes) {
  std::vector<std::string> names;
  for (const std::string& sPrefix : prefixes) {
    for (int i = 0; i < kOutputs; ++i) {
      std::string sName = OutputName(sPrefix.c_str(), static_cast<eOutput>(i));
      // A name that does not fit is passed over: iOpenOutputs refuses it, so there is nothing of
      // that name to clear.
      if (!sName.empty()) names.push_back(std::move(sName));
    }
  }
  return RemoveOutputLeftovers(names, &bIsWorkingFileName);
}

// Compares whole names with the temporary names of the Ato COTEPE and PAF writers. RemoveLeftovers
// hands this function on as its test for working files.
bool CFiscalFileGenerator::bIsWorkingFileName(std::string_view sName) {
  for (int i = 0; i < CCotepeWriter::kTempFiles; ++i) {
    if (sName == CCotepeWriter::TempFileName(i)) return true;
  }
  for (int i = 0; i < CPafWriter::kRegisters; ++i) {
    if (sName == CPafWriter::TempFileName(i)) return true;
  }
  return false;
}

int CFiscalFileGenerator::iOpenOutputs(const char* szPrefix, const char* szTempFolder) {
  m_bDeleteOnClose = 0;
  // Forgets the former run before anything can fail, so a later DeleteOutputs cannot remove files
  // published by that run when this one is refused.
  m_staged.Discard();
  m_published.clear();
  // Comes before the first writer is opened, so one bad name leaves no output half started.
  if (iCheckOutputNames(szPrefix) != 0) return 1;
  std::string asNames[kOutputs];
  for (int i = 0; i < kOutputs; ++i) {
    if (bSelected(static_cast<eOutput>(i))) asNames[i] = OutputName(szPrefix, static_cast<eOutput>(i));
  }
  // Read one past the limit: the writers refuse a folder too long rather than work in a cut one.
  std::string sTemp(ArgumentText(szTempFolder, kNameLimit + 1));
  // What the opening calls return is not examined here; iCloseOutputs judges each output when it
  // is finished. A result of 0 therefore means that the names were accepted, not that each file
  // could be created.
  if (bSelected(kOutCotepe)) pCotepeWriter->Open(asNames[kOutCotepe].c_str(), sTemp.c_str());
  if (bSelected(kOutPaf)) pPafWriter->Open(asNames[kOutPaf].c_str(), sTemp.c_str());
  if (bSelected(kOutMirror)) m_mirror.iCreateMirrorFile(asNames[kOutMirror].c_str());
  if (bSelected(kOutXml)) objXmlWriter.Open(asNames[kOutXml].c_str());
  if (bSelected(kOutSintegra)) objSintegraWriter.Open(asNames[kOutSintegra]);
  if (bSelected(kOutSped)) pSpedWriter->Open(asNames[kOutSped].c_str());
  m_bOpen = true;
  // What the run meets record by record is logged once a kind, when its outputs are finished.
  if (!m_bTallying) BeginLogOddityTally();
  // Stays set until the outputs are closed or the object is destroyed, so opening twice in a row
  // does not begin a second tally.
  m_bTallying = true;
  return 0;
}

bool CFiscalFileGenerator::bFinishCotepe(const char* szFirst, const char* szLast) {
  CCotepeWriter& w = *pCotepeWriter;
  // Runs before E01 is emitted, so that identification found in other sources is there for the
  // registers that follow.
  CtpIdentifyFromOtherSources();
  w.EmitE01(szFirst, szLast);
  w.EmitE02();
  if (m_iCotepeType != 2) {
    w.EmitE12();
    w.EmitE13();
  }
  // The fill step follows the registers emitted above and must precede Close. The status is read
  // after Close, so a failure while closing counts as well.
  w.FillMissingRegisters(cFillLetter(m_iCotepeType));
  w.Close();
  return !w.Status().bFailed();
}

bool CFiscalFileGenerator::bFinishPaf() {
  CPafWriter& w = *pPafWriter;
  w.WriteR01();
  w.WriteR02();
  w.WriteR03();
  w.FillMissingRegisters('F');
  w.Close();
  // Called once the writer is closed and before the status is read, so both steps can still make
  // the output fail.
  w.WriteNoDataNotice();
  return !w.Status().bFailed();
}

bool CFiscalFileGenerator::bFinishSintegra() {
  // These three add the last records and need the writer open, so Close has to come after them.
  Sin60R();
  Sin75();
  Sin90();
  objSintegraWriter.Close();
  return !objSintegraWriter.Status().bFailed();
}

bool CFiscalFileGenerator::bFinishSped() {
  pSpedWriter->DropPendingCoupons();
  // Month items are written only for a profile that lists 495, which are 256 and 1024; for 512 and
  // 768 they are cleared before closing.
  if (bSpedRegisterSelected(495)) {
    pSpedWriter->FlushMonth();
  } else {
    pSpedWriter->ClearMonthItems();
  }
  pSpedWriter->Close();
  return !pSpedWriter->Status().bFailed();
}

int CFiscalFileGenerator::iCloseOutputs(const char* szPrefix, const char* szFirst, const char* szLast) {
  bool bAnySelected = false;
  for (int i = 0; i < kOutputs; ++i) bAnySelected = bAnySelected || bSelected(static_cast<eOutput>(i));
  if (!m_bOpen) {
    // Nothing was created, so nothing can be finished: not a success when a file was wanted.
    if (bAnySelected) {
      LibraryLogLine("Gerador de arquivos: as sa\xED" "das n\xE3o estavam abertas; nenhum arquivo conclu\xED" "do");
    }
    // With no output selected, closing without opening is a harmless success.
    return bAnySelected ? 1 : 0;
  }
  bool abFailed[kOutputs] = {};
  {
    // Each writer's commit lands in the staged set: nothing is named before all are finished.
    COutputSet* pEnclosing = COutputSet::Staging();
    // Lasts to the end of this block, so bPublish below runs outside it. The enclosing set has to
    // be fetched first, while it is still the current one.
    COutputSet::CStaging staging(m_staged);
    // A failure does not stop the others: each selected output is finished, so that the writers
    // are closed and the log names all that failed.
    if (bSelected(kOutCotepe)) abFailed[kOutCotepe] = !bFinishCotepe(szFirst, szLast);
    if (bSelected(kOutPaf)) abFailed[kOutPaf] = !bFinishPaf();
    if (bSelected(kOutMirror)) {
      m_mirror.FlushMirror(true);
      abFailed[kOutMirror] = !m_mirror.bMirrorComplete();
    }
    if (bSelected(kOutXml)) abFailed[kOutXml] = objXmlWriter.iFinish() != 0;
    if (bSelected(kOutSintegra)) abFailed[kOutSintegra] = !bFinishSintegra();
    if (bSelected(kOutSped)) abFailed[kOutSped] = !bFinishSped();
    // Dropped before the results are judged, so a second call takes the branch for outputs that
    // are not open, even after a failure.
    m_bOpen = false;
    if (m_bTallying) EndLogOddityTally();
    m_bTallying = false;

    int iResult = 0;
    for (int i = 0; i < kOutputs; ++i) {
      if (!abFailed[i]) continue;
      std::string sName = OutputName(szPrefix, static_cast<eOutput>(i));
      LibraryLogf("Gerador de arquivos: o arquivo %s %s n\xE3o foi conclu\xED" "do", kOutputRows[i].szWhat,
                  sName.c_str());
      iResult = 1;
    }
    // All or nothing: if Sintegra fails and SPED succeeds, both are discarded. With
    // m_bDeleteOnClose alone the files are discarded too, but the result stays 0 and no failure is
    // logged.
    if (iResult != 0 || m_bDeleteOnClose) {
      if (iResult != 0) {
        LibraryLogLine("Gerador de arquivos: nenhuma sa\xED" "da nomeada; os arquivos anteriores ficam como estavam");
      }
      m_staged.Discard();
      return iResult;
    }
    if (pEnclosing != nullptr) {
      // The enclosing set now holds the files and their naming is left to it. m_published stays
      // empty, so DeleteOutputs will not remove them.
      pEnclosing->TakeFrom(m_staged);
      return 0;
    }
  }
  CWriterStatus status;
  // Records host name and inode of what was published, which DeleteOutputs later compares with
  // what it finds.
  if (!m_staged.bPublish(status, &m_published)) {
    LibraryLogLine("Gerador de arquivos: as sa\xED" "das n\xE3o puderam ser nomeadas; os arquivos anteriores "
                   "ficam como estavam");
    return 1;
  }
  return 0;
}

// Ignores the prefix and works from the record of what this object published, so files of an
// earlier run under the same names are not touched.
void CFiscalFileGenerator::DeleteOutputs(const char*) {
  m_staged.Discard();
  for (const auto& [sHost, qwInode] : m_published) {
    // The name itself, never what a link put in its place leads to.
    stNameInfo info;
    // A file that has since taken the name has another inode and is left alone, as is anything
    // that is not a regular file of our own.
    if (Env()->LookAtName(sHost, info) && info.bRegular && info.bOwn && info.qwInode == qwInode) {
      Env()->DeleteFile(sHost);
    }
  }
  m_published.clear();
}

int CFiscalFileGenerator::iDayToYmd(int32_t iDay, char* szOut, size_t nOutSize) {
  // Eight digits and the closing zero need 9 bytes.
  if (szOut == nullptr || nOutSize < 9) return 1;
  int64_t llYear = 0;
  int iMonth = 0, iDayOfMonth = 0;
  // Day 0 is 1 January 2000, so 31 gives 20000201, 366 gives 20010101 because 2000 is a leap year,
  // and -1 gives 19991231.
  vCivilFromDays(llDaysFromCivil(2000, 1, 1) + iDay, &llYear, &iMonth, &iDayOfMonth);
  snprintf(szOut, nOutSize, "%04d%02d%02d", static_cast<int>(llYear), iMonth, iDayOfMonth);
  return 0;
}

// ---- Gates ----

int CFiscalFileGenerator::bInRange(int32_t iDay, int32_t iNumber, int32_t bKind2) const {
  // Kind 0 compares the day, unless generation 4 accepts all dates; kind 1 compares the number;
  // kind 2 returns the caller's own answer in bKind2. Another kind accepts nothing.
  switch (m_iRangeKind) {
    case 0: return m_bAllDates == 1 || bInRangeValue(iDay) ? 1 : 0;
    case 1: return bInRangeValue(iNumber) ? 1 : 0;
    case 2: return bKind2;
    default: return 0;
  }
}

int CFiscalFileGenerator::bCotepeAccepts(int32_t iDay, int32_t iNumber) const {
  if (m_iCotepeType == 0 || m_bSuspended) return 0;
  // The 1 makes a range of kind 2 accept every record, whatever its day or number.
  return bInRange(iDay, iNumber, 1);
}

int CFiscalFileGenerator::bMirrorAccepts(int32_t iDay, int32_t iNumber, int32_t iBit) const {
  if ((iBit & m_iMirrorMask) == 0 || m_bSuspended) return 0;
  // For kind 2 the number is compared with the range, so the mirror treats kinds 1 and 2 alike;
  // bXmlAccepts does the same.
  return bInRange(iDay, iNumber, bInRangeValue(iNumber) ? 1 : 0);
}

int CFiscalFileGenerator::bXmlAccepts(int32_t iDay, int32_t iNumber, int32_t iBit) const {
  // iBit is tested against the mask already moved down by iSetXmlMask, so it counts from bit 0.
  if ((iBit & m_iXmlMask) == 0 || m_bSuspended) return 0;
  return bInRange(iDay, iNumber, bInRangeValue(iNumber) ? 1 : 0);
}

int CFiscalFileGenerator::bPafAccepts(int32_t iDay, int32_t iNumber) const {
  if (m_bSuspended || m_bPafEnabled == 0) return 0;
  // The 0 makes a range of kind 2 reject each record here, as it does for Sintegra and SPED.
  return bInRange(iDay, iNumber, 0);
}

// Tests the range alone: neither the suspension nor the Sintegra mask is looked at, unlike in the
// gates above.
int CFiscalFileGenerator::bSintegraInRange(int32_t iDay, int32_t iNumber) const {
  return bInRange(iDay, iNumber, 0);
}

// One common bit is enough: with mask 5, asking for 6 gives 1 and asking for 2 gives 0.
int CFiscalFileGenerator::bSintegraSelected(int32_t iBits) const { return (iBits & m_iSintegraMask) != 0 ? 1 : 0; }

int CFiscalFileGenerator::bSpedInRange(int32_t iDay, int32_t iNumber) const { return bInRange(iDay, iNumber, 0); }

// Profile 0 has no row, so with SPED unselected the answer is 0 for each register.
int CFiscalFileGenerator::bSpedRegisterSelected(int32_t iRegister) const {
  for (const stSpedProfileRow& row : kSpedProfiles) {
    if (row.iProfile != m_iSpedProfile) continue;
    for (int32_t iListed : row.aiRegisters) {
      if (iListed == 0) break;
      if (iListed == iRegister) return 1;
    }
  }
  return 0;
}

}  // namespace norvane
