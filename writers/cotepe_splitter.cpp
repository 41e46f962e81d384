/*
 * Cuts an Ato COTEPE text file into one file per Z reduction (CRZ), each with the shared header,
 * its own registers and fillers for register types it lacks. bRun reads the input line by line,
 * and bDispatch sends header lines to one working file, E22 lines to another and the rest to the
 * file of their CRZ, found directly or through a COO range. Those ranges come from the E12 lines
 * or, for an "MFD" file, from a scan made ahead when the E01 is met. Only after the whole input
 * has been accepted does bFinish fill the files and give them their final names, so a refused
 * input leaves no output. The E01 must come first, since its layout version sets the column
 * positions used afterwards. The public calls share one mutex and all per-split state, and Cleanup
 * ends each split.
 */
#include "writers/cotepe_splitter.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "frame/library_log.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

constexpr int kFirstFillerType = 4;
constexpr int kLastFillerType = 21;
constexpr size_t kCopyBlock = 4096;
// The split's working folder and the files in it: the prefix, 16 hexadecimal digits and ".tmp".
constexpr char kWorkPrefix[] = ".ctp_split_";
constexpr char kWorkFileSuffix[] = ".tmp";
// Eight random bytes in hexadecimal. bNewWorkFile prints exactly that many, so the two must change
// together.
constexpr size_t kWorkFileDigits = 16;

// Accepts exactly the names bNewWorkFile builds: 11 + 16 + 4 = 31 characters, with lower-case
// hexadecimal digits, as %02x prints them. The folder receives it as its test for names that
// belong to a split.
bool bIsWorkFileName(std::string_view sName) {
  const std::string_view sPrefix = kWorkPrefix, sSuffix = kWorkFileSuffix;
  if (sName.size() != sPrefix.size() + kWorkFileDigits + sSuffix.size() || !sName.starts_with(sPrefix) ||
      !sName.ends_with(sSuffix)) {
    return false;
  }
  for (char c : sName.substr(sPrefix.size(), kWorkFileDigits)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A stretch of one repeated character. A filler's blank fields are described as a short list of
// these.
struct stRun {
  int iCount;
  char cFill;
};

// The part of each filler after "Enn" and the E02's characters 4 to 44, by layout version.
std::vector<stRun> FillerTail(int iType, int iVersion) {
  // A tail starts at character 45, so its runs must agree with the columns read elsewhere. For E14
  // in layout 1, 14 zeros fill characters 45 to 58, whose last six are the COO, and 8 spaces fill
  // the date at 59 to 66. In layout 2 the 20 zeros reach character 64 and the date moves to 65.
  const bool b2 = iVersion == 2;
  switch (iType) {
    case 4: return {{2, '0'}, {14, ' '}, {14, '0'}, {14, ' '}, {24, '0'}};
    case 5: return {{14, '0'}, {24, ' '}};
    case 6: return {{14, '0'}, {18, ' '}};
    case 7: return {{18, ' '}};
    case 8: return {{14, '0'}, {20, ' '}};
    case 9: return {{6, '0'}, {15, ' '}};
    case 10:
      if (b2) return {{6, '0'}, {8, ' '}, {32, '0'}};
      return {{6, '0'}, {8, ' '}, {26, '0'}};
    case 11:
      if (b2) return {{90, '0'}, {14, ' '}};
      return {{78, '0'}, {14, ' '}};
    case 12:
      // The COO has nine digits in layout 2 against six in layout 1, hence three more zeros. The
      // spaces then begin at character 68 or 65, just where bOnE12 reads the date.
      return {{b2 ? 23 : 20, '0'}, {22, ' '}, {14, '0'}, {1, ' '}};
    case 13: return {{8, '0'}, {7, ' '}, {13, '0'}};
    case 14:
    case 19:
      return {{b2 ? 20 : 14, '0'}, {8, ' '}, {27, '0'}, {1, ' '}, {13, '0'}, {1, ' '},
              {14, '0'}, {1, ' '}, {13, '0'}, {41, ' '}, {14, '0'}};
    case 15:
      return {{b2 ? 23 : 17, '0'}, {114, ' '}, {7, '0'}, {3, ' '}, {38, '0'}, {8, ' '},
              {33, '0'}, {1, ' '}, {2, '0'}};
    case 16:
      // Zeros cover 45 to 83 here and 45 to 74 in the other layout, so the spaces start at the
      // two-letter kind ("RZ", "LX") that the scans look for at 84 or 75.
      if (b2) return {{39, '0'}, {16, ' '}};
      return {{30, '0'}, {16, ' '}};
    case 17:
    case 18:
      return {{8, '0'}, {15, ' '}, {13, '0'}};
    case 20: return {{b2 ? 23 : 17, '0'}, {15, ' '}, {52, '0'}, {1, ' '}, {13, '0'}};
    case 21: return {{b2 ? 29 : 20, '0'}, {15, ' '}, {13, '0'}, {1, ' '}, {13, '0'}};
    default: return {};
  }
}

// Characters iFrom to iTo (counted from 1); false when the line is shorter.
bool bField(const std::string& sLine, size_t iFrom, size_t iTo, std::string& sOut) {
  if (sLine.size() < iTo) return false;
  // Turns positions counted from 1 into an offset and a length: 47 to 52 becomes offset 46, length
  // 6.
  sOut = sLine.substr(iFrom - 1, iTo - iFrom + 1);
  return true;
}

// A field of digits only.
bool bNumber(const std::string& sLine, size_t iFrom, size_t iTo, int& iOut) {
  std::string s;
  if (!bField(sLine, iFrom, iTo, s)) return false;
  long long ll = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    // The widest field the callers ask for has nine digits, so the value fits an int. A wider
    // field would need a range check before the cast below.
    ll = ll * 10 + (c - '0');
  }
  iOut = static_cast<int>(ll);
  return true;
}

bool bIsAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Valid for 0 to 35 only, giving '0' to '9' and then 'A' to 'Z'; the caller checks the range
// first.
char cBase36(int i) { return static_cast<char>(i < 10 ? '0' + i : 'A' + (i - 10)); }

// One line of at most kMaxLine characters, without its line end. 0 at the end, 1 a line, 2 a
// line too long.
int iReadLine(CFileStream& in, std::string& sLine) {
  sLine.clear();
  int c = in.GetChar();
  // A failed read looks like the end of the file here, which is why the callers ask ReadFailed
  // once their loop is over.
  if (c < 0) return 0;
  while (c >= 0 && c != '\n') {
    // The rest of an overlong line stays unread, so a caller must stop on 2; reading on would take
    // the remainder for a new line.
    if (sLine.size() >= CCotepeSplitter::kMaxLine + 1) return 2;  // room for a lone CR
    sLine += static_cast<char>(c);
    c = in.GetChar();
  }
  // Drops the CR of a CR LF line end, so that both line-end styles give the same columns and the
  // same length check.
  if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
  if (sLine.size() > CCotepeSplitter::kMaxLine) return 2;
  return 1;
}

// The register type in characters 2 and 3: -1 for the "EAD" line, -2 when not a number.
int iTypeOf(const std::string& sLine) {
  // Tested before the number, because "AD" would otherwise count as a malformed type and the line
  // would be refused instead of skipped.
  if (sLine.size() >= 3 && sLine[1] == 'A' && sLine[2] == 'D') return -1;
  int iType = 0;
  if (!bNumber(sLine, 2, 3, iType)) return -2;
  return iType;
}

}  // namespace

// A private working file: created exclusively under a unique name in the split's folder and
// reached only through the folder the split holds, never by a path: another user who renames
// the folder away and puts one of theirs at its name reaches nothing of the split, and the
// split reads nothing of theirs. Reopened, it must be the very file it created; it goes the same
// way, only while its name is still that file.
struct CCotepeSplitter::stWorkFile {
  // Borrowed from m_pWork, so the folder has to outlive each working file that points to it.
  // Cleanup resets the files first for this reason.
  CRunFolder* pFolder = nullptr;
  std::string sName;  // in the split's folder
  std::string sHost;  // as the log names it
  CFileStream stream;
  // Device and inode taken when the file was created. Together they identify the file itself,
  // whatever its name leads to later.
  uint64_t qwDevice = 0;
  uint64_t qwInode = 0;
  ~stWorkFile() { Remove(); }
  void Remove() {
    stream.Close();
    if (pFolder != nullptr && !sName.empty()) pFolder->RemoveFile(sName, qwDevice, qwInode);
    // An empty name marks the file as gone, so a second Remove, such as the one from the
    // destructor, does nothing to the folder.
    sName.clear();
    sHost.clear();
  }
  // Opens the file again into into; false when its name no longer is the file created.
  bool bReopen(CFileStream& into, const char* szMode) {
    if (pFolder == nullptr || sName.empty()) return false;
    std::unique_ptr<CRawFile> pFile = pFolder->OpenFile(sName, OpenFlagsOf(szMode));
    stNameInfo info;
    // The name now leads to another file: refused before the stream takes it over, so nothing is
    // read from it or written to it.
    if (pFile && pFile->Describe(info) && (info.qwDevice != qwDevice || info.qwInode != qwInode)) return false;
    return into.Adopt(std::move(pFile), szMode);
  }
};

CCotepeSplitter::CCotepeSplitter() = default;

CCotepeSplitter::~CCotepeSplitter() { Cleanup(); }

// The mode stays in force for later splits. The lock makes a change wait for a running split,
// whose files are therefore all named in one mode.
void CCotepeSplitter::SetNamingMode(int iMode) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_iNamingMode = iMode;
}

int CCotepeSplitter::iSplit(const char* szPath) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return iSplitLocked(szPath, nullptr);
}

int CCotepeSplitter::iSplitWithMode(int iMode, const char* szPath, int* piFailure) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Set under the same lock as the split itself, so another thread cannot change the mode between
  // the two steps. It stays set afterwards.
  m_iNamingMode = iMode;
  return iSplitLocked(szPath, piFailure);
}

// The caller must hold m_mutex. Returns 0 for success and 1 for failure, with the detail in
// piFailure when one is given; a null path is a failure of its own kind.
int CCotepeSplitter::iSplitLocked(const char* szPath, int* piFailure) {
  m_iFailure = 0;
  bool bOk = szPath != nullptr && bRun(szPath);
  if (szPath == nullptr) {
    m_iFailure = kSplitNoPath;
    LibraryLogf("Divis\xE3o do Ato COTEPE: sem caminho de entrada");
  }
  // Runs on success as well as on failure. By then finished outputs have their final names, so
  // only working files are lost.
  Cleanup();
  // Every failure not of a file the split makes is the input's: not read, or not an Ato COTEPE
  // file it can cut.
  if (!bOk && m_iFailure == 0) m_iFailure = kSplitInputRefused;
  if (piFailure != nullptr) *piFailure = bOk ? 0 : m_iFailure;
  return bOk ? 0 : 1;
}

void CCotepeSplitter::Cleanup() {
  if (m_pInput) m_pInput->Close();
  m_pInput.reset();
  m_pHeader.reset();
  m_pE22.reset();
  // m_aiCreated names each entry that may own a working file, so the whole table need not be
  // searched. Entries already published hold none, and resetting them again has no effect.
  for (int iCrz : m_aiCreated) m_astCrz[iCrz].pWork.reset();
  m_aiCreated.clear();
  m_iOpenFiles = 0;
  // The working files went above; the folder goes with whatever else stands in it.
  m_pWork.reset();
}

bool CCotepeSplitter::bNewWorkFile(stWorkFile& work, const char* szWhat) {
  for (int iTry = 0; iTry < 8; ++iTry) {
    unsigned char ab[8];
    // Without random bytes no unique name can be made, so the tries end at once. A failed
    // creation, by contrast, is tried again under a fresh name, up to eight names in all.
    if (!Env()->RandomBytes(ab, sizeof ab)) break;
    char szName[40];
    std::snprintf(szName, sizeof szName, "%s%02x%02x%02x%02x%02x%02x%02x%02x%s", kWorkPrefix, ab[0], ab[1], ab[2],
                  ab[3], ab[4], ab[5], ab[6], ab[7], kWorkFileSuffix);
    // A new file only, 0600, made through the folder held.
    if (!work.stream.Adopt(m_pWork->OpenFile(szName, OpenFlagsOf("w+x")), "w+x")) continue;
    // Remembers which file was created; bReopen and Remove compare against this identity later.
    stNameInfo info;
    if (work.stream.Describe(info)) {
      work.qwDevice = info.qwDevice;
      work.qwInode = info.qwInode;
    }
    work.pFolder = m_pWork.get();
    work.sName = szName;
    work.sHost = m_pWork->HostFolder() + "/" + szName;
    return true;
  }
  m_iFailure = kSplitOutputFailed;
  LibraryLogf("Divis\xE3o do Ato COTEPE: %s n\xE3o criado em %s", szWhat,
              m_sDirectory.empty() ? "pasta raiz" : m_sDirectory.c_str());
  return false;
}

bool CCotepeSplitter::bRun(const std::string& sPath) {
  // Entry 0 is included and stays at zero during the split. It serves as the predecessor of CRZ 1,
  // whose range therefore starts at COO 0 + 1 = 1.
  for (int i = 0; i <= kMaxCrz; ++i) {
    m_astCrz[i].iFirstCoo = m_astCrz[i].iLastCoo = 0;
    m_astCrz[i].sDate.clear();
    m_astCrz[i].sFileName.clear();
  }
  m_bSeenE01 = m_bHeaderClosed = false;
  m_sE01Head.clear();
  m_sE01Tail.clear();
  m_iLowestCrz = m_iHighestCrz = 0;
  if (sPath.size() > kMaxPath) {
    m_iFailure = kSplitPathTooLong;
    LibraryLogf("Divis\xE3o do Ato COTEPE: caminho de entrada de %zu caracteres longo demais", sPath.size());
    return false;
  }
  // Both kinds of separator count. For "in/ato.txt" the directory is "in/" and the base name
  // "ato.", with the dot kept; a name without a dot is used whole.
  size_t nSep = sPath.find_last_of("\\/");
  m_sDirectory = nSep == std::string::npos ? std::string() : sPath.substr(0, nSep + 1);
  std::string sName = nSep == std::string::npos ? sPath : sPath.substr(nSep + 1);
  size_t nDot = sName.rfind('.');
  m_sBaseName = nDot == std::string::npos ? sName : sName.substr(0, nDot + 1);

  // Kept for the log messages. Later passes reread the stream already open rather than this path.
  m_sInputPath = sPath;
  m_pInput = std::make_unique<CFileStream>();
  if (sName.empty() || !m_pInput->Open(sPath, "rt")) {
    LibraryLogf("Divis\xE3o do Ato COTEPE: entrada n\xE3o aberta %s", sPath.c_str());
    return false;
  }
  // The working files live in a folder of this split alone, beside the outputs so that a
  // finished file is renamed into place on the same file system.
  m_pWork = std::make_unique<CRunFolder>();
  // The name test goes along with the prefix, so the folder and the files in it follow one naming
  // rule.
  if (!m_pWork->bCreate(m_sDirectory, kWorkPrefix, &bIsWorkFileName)) {
    m_iFailure = kSplitOutputFailed;
    LibraryLogf("Divis\xE3o do Ato COTEPE: diret\xF3rio de trabalho n\xE3o criado em %s",
                m_sDirectory.empty() ? "pasta raiz" : m_sDirectory.c_str());
    return false;
  }
  m_pHeader = std::make_unique<stWorkFile>();
  m_pE22 = std::make_unique<stWorkFile>();
  if (!bNewWorkFile(*m_pHeader, "arquivo de trabalho do cabe\xE7" "alho") ||
      !bNewWorkFile(*m_pE22, "arquivo de trabalho do E22")) {
    return false;
  }

  std::string sLine;
  int iLineNo = 0;
  for (;;) {
    int iRead = iReadLine(*m_pInput, sLine);
    if (iRead == 0) break;
    ++iLineNo;
    if (iRead == 2) {
      LibraryLogf("Divis\xE3o do Ato COTEPE: linha %d com mais de %zu caracteres", iLineNo, kMaxLine);
      return false;
    }
    // Blank lines are skipped but have been counted, so the line numbers in the log match the
    // input.
    if (sLine.empty()) continue;
    int iType = iTypeOf(sLine);
    if (iType == -1) continue;  // the signature line
    // Also catches -2, the answer of iTypeOf for a line that is too short or has no digits there.
    if (iType <= 0 || iType > 22) {
      LibraryLogf("Divis\xE3o do Ato COTEPE: linha %d sem tipo de registro de 1 a 22", iLineNo);
      return false;
    }
    if (!bDispatch(sLine, iType, iLineNo)) return false;
  }
  // The loop ends alike on a read error and at the end of the file. Without this test a half-read
  // input would be published as if complete.
  if (m_pInput->ReadFailed()) {
    LibraryLogf("Divis\xE3o do Ato COTEPE: entrada n\xE3o lida al\xE9m da linha %d %s", iLineNo, sPath.c_str());
    return false;
  }
  m_pInput->Close();
  return bFinish();
}

// Returning true may mean that the line was deliberately dropped, because it belongs to no
// reduction that has a file. A break out of the switch leads to the shared message about a missing
// number at the end.
bool CCotepeSplitter::bDispatch(const std::string& sLine, int iType, int iLineNo) {
  if (iType == 1) return bOnE01(sLine, iLineNo);
  if (!m_bSeenE01) {
    LibraryLogf("Divis\xE3o do Ato COTEPE: linha %d vem antes do E01", iLineNo);
    return false;
  }
  int iCrz = 0;
  int iCoo = 0;
  const bool b2 = m_iLayoutVersion == 2;
  switch (iType) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
      // Each split file receives its copy of the header when it is created, so a header line
      // arriving later would be missing from files that already exist.
      if (m_bHeaderClosed) {
        LibraryLogf("Divis\xE3o do Ato COTEPE: registro de cabe\xE7" "alho E%02d na linha %d vem depois do "
                    "cabe\xE7" "alho", iType, iLineNo);
        return false;
      }
      if (!m_pHeader->stream.Puts(sLine + "\n")) {
        m_iFailure = kSplitOutputFailed;
        LibraryLogf("Divis\xE3o do Ato COTEPE: falha de grava\xE7\xE3o %s", m_pHeader->sHost.c_str());
        return false;
      }
      // The E02 is already in the header file at this point. That order matters: for an "MFD" file
      // bOnE02 creates the split files at once, and they copy the header as it stands.
      if (iType == 2) return bOnE02(sLine);
      return true;
    case 12:
      m_bHeaderClosed = true;
      return bOnE12(sLine, iLineNo);
    case 13:
    case 17:
    case 18:
      // These types carry their CRZ themselves, at 47 to 52, and need no search by COO.
      if (!bNumber(sLine, 47, 52, iCrz)) break;
      if (iCrz > kMaxCrz) {
        LibraryLogf("Divis\xE3o do Ato COTEPE: linha %d indica o CRZ %d, acima de %d", iLineNo, iCrz, kMaxCrz);
        return false;
      }
      // CRZ 0 stands for no reduction, and a CRZ without a file had no E12 before this line.
      // Either way the line is left out without an error.
      if (iCrz == 0 || !m_astCrz[iCrz].pWork) return true;
      return bWriteToCrz(iCrz, sLine);
    case 22:
      // E22 lines belong to no single reduction. They are gathered here, and bFillAndPublish
      // appends them to each output in layout 2.
      if (!m_pE22->stream.Puts(sLine + "\n")) {
        m_iFailure = kSplitOutputFailed;
        LibraryLogf("Divis\xE3o do Ato COTEPE: falha de grava\xE7\xE3o %s", m_pE22->sHost.c_str());
        return false;
      }
      return true;
    default: {  // E14, E15, E16, E19, E20, E21: by the COO
      // E14 has another number before its COO, so the COO starts at 53 or 56 there, against 47 in
      // the other types.
      bool bOk = iType == 14 ? bNumber(sLine, b2 ? 56 : 53, b2 ? 64 : 58, iCoo)
                             : bNumber(sLine, 47, b2 ? 55 : 52, iCoo);
      if (!bOk) break;
      if (iType == 14) m_bHeaderClosed = true;
      // Suppose a reduction covers COO 41 to 95 and its own "RZ" line carries 95. iCrzOfCoo leaves
      // out the upper end, so 95 would not match this reduction; 94 does.
      std::string sKind;
      // The Z reduction's own document belongs to the reduction it closes.
      if (iType == 16 && bField(sLine, b2 ? 84 : 75, b2 ? 85 : 76, sKind) && sKind == "RZ") --iCoo;
      iCrz = iCrzOfCoo(iCoo);
      if (iCrz == 0) return true;
      return bWriteToCrz(iCrz, sLine);
    }
  }
  LibraryLogf("Divis\xE3o do Ato COTEPE: linha %d (E%02d) sem n\xFAmero onde fica o seu CRZ ou COO", iLineNo,
              iType);
  return false;
}

bool CCotepeSplitter::bOnE01(const std::string& sLine, int iLineNo) {
  // 143 characters are the least that the substr calls below need; position 143 itself may be the
  // end of the line, which gives an empty tail.
  if (m_bSeenE01 || sLine.size() < 143) {
    LibraryLogf("Divis\xE3o do Ato COTEPE: E01 na linha %d repetido ou curto demais", iLineNo);
    return false;
  }
  m_bSeenE01 = true;
  // Characters 1 to 115 and 144 to 168 are kept. The 28 between them are two CRZ numbers of six
  // and two dates of eight, which bCreateCrzFile writes anew for each file.
  m_sE01Head = sLine.substr(0, 115);
  m_sE01Tail = sLine.substr(143, 25);
  std::string sVersion;
  // Settled before the pre-scan below, which already reads its columns by layout version.
  if (bField(sLine, 152, 166, sVersion)) {
    if (sVersion == "AC1704 01.00.00") m_iLayoutVersion = 1;
    if (sVersion == "AC1704 02.00.00") m_iLayoutVersion = 2;
  }
  std::string sType = sLine.substr(112, 3);
  if (sType == "MF ") {
    LibraryLogf("Divis\xE3o do Ato COTEPE: um arquivo da mem\xF3ria fiscal n\xE3o pode ser dividido");
    return false;
  }
  if (sType == "MFD") {
    // Any other mode builds names from the serial number in an E12, while the files of an "MFD"
    // input are created with an empty serial.
    if (m_iNamingMode != 0) {
      LibraryLogf("Divis\xE3o do Ato COTEPE: um arquivo da MFD s\xF3 se divide no modo de nomea\xE7\xE3o 0");
      return false;
    }
    m_bNotMfd = false;
    // Must come before the main pass goes on: the COO ranges have to be known when the E02 creates
    // the files.
    return bPreScanMfd();
  }
  m_bNotMfd = true;
  return true;
}

bool CCotepeSplitter::bOnE02(const std::string& sLine) {
  // These 41 characters follow "Enn" in each filler, so they are kept for WriteFillers.
  if (!bField(sLine, 4, 44, m_sFillerPrefix)) {
    LibraryLogf("Divis\xE3o do Ato COTEPE: E02 curto demais");
    return false;
  }
  if (m_bNotMfd) return true;
  // A detail-tape file: every reduction found by the pre-scan gets its file now.
  m_bHeaderClosed = true;
  // Dates come before the files, because bCreateCrzFile writes them into the E01 of each file as
  // it creates it.
  if (!bFindMfdDates()) return false;
  for (int iCrz = 1; iCrz <= kMaxCrz; ++iCrz) {
    if (m_astCrz[iCrz].iFirstCoo != 0 && !bCreateCrzFile(iCrz, std::string())) return false;
  }
  return true;
}

namespace {

// Puts an input back at the position the main pass left it, whatever way a pass ends.
class CInputBack {
 public:
  CInputBack(CFileStream& in, int64_t llBack) : m_in(in), m_llBack(llBack) {}
  // Without the return to this position the main pass would continue from wherever the scan
  // stopped and lose or repeat lines.
  ~CInputBack() { m_in.Seek(m_llBack, SEEK_SET); }
  CInputBack(const CInputBack&) = delete;
  CInputBack& operator=(const CInputBack&) = delete;

 private:
  CFileStream& m_in;
  int64_t m_llBack;
};

}  // namespace

// The reductions of a detail-tape file are its "RZ" documents (E16), read ahead of the split.
bool CCotepeSplitter::bPreScanMfd() {
  const bool b2 = m_iLayoutVersion == 2;
  // The input read from its start through what the split holds, and put back where the main
  // pass stands: the name may lead elsewhere by now.
  CFileStream& in = *m_pInput;
  const int64_t llBack = in.Tell();
  if (llBack < 0 || !in.Seek(0, SEEK_SET)) {
    LibraryLogf("Divis\xE3o do Ato COTEPE: entrada n\xE3o relida %s", m_sInputPath.c_str());
    return false;
  }
  CInputBack back(in, llBack);
  std::string sLine;
  int iLineNo = 0;
  int iRead = 0;
  while ((iRead = iReadLine(in, sLine)) != 0) {
    ++iLineNo;
    if (iRead == 2) break;  // the main pass reports it
    std::string sKind;
    if (iTypeOf(sLine) != 16 || !bField(sLine, b2 ? 84 : 75, b2 ? 85 : 76, sKind) ||
        sKind != "RZ") {
      continue;
    }
    int iCrz = 0;
    int iCoo = 0;
    if (!bNumber(sLine, b2 ? 78 : 69, b2 ? 83 : 74, iCrz) ||
        !bNumber(sLine, 47, b2 ? 55 : 52, iCoo)) {
      LibraryLogf("Divis\xE3o do Ato COTEPE: linha %d (E16) sem n\xFAmero onde fica o seu CRZ ou COO",
                  iLineNo);
      return false;
    }
    // CRZ 0 is the fixed predecessor entry and must keep its zeros, so it is never filled in.
    if (iCrz == 0) continue;
    if (iCrz > kMaxCrz) {
      LibraryLogf("Divis\xE3o do Ato COTEPE: linha %d indica o CRZ %d, acima de %d", iLineNo, iCrz, kMaxCrz);
      return false;
    }
    // A range starts right after the previous reduction's last COO. With "RZ" documents at COO 40
    // for CRZ 1 and 95 for CRZ 2, the ranges are 1 to 40 and 41 to 95.
    m_astCrz[iCrz].iFirstCoo = m_astCrz[iCrz - 1].iLastCoo + 1;
    m_astCrz[iCrz].iLastCoo = iCoo;
  }
  if (in.ReadFailed()) {
    LibraryLogf("Divis\xE3o do Ato COTEPE: entrada n\xE3o lida %s", m_sInputPath.c_str());
    return false;
  }
  return true;
}

// A reduction's date: that of the first coupon (E14) in its COO range, else of the first X
// reading (E16 "LX") in it, else none. One pass over the input.
bool CCotepeSplitter::bFindMfdDates() {
  const bool b2 = m_iLayoutVersion == 2;
  // The input read from its start through what the split holds, and put back where the main
  // pass stands: the name may lead elsewhere by now.
  CFileStream& in = *m_pInput;
  const int64_t llBack = in.Tell();
  if (llBack < 0 || !in.Seek(0, SEEK_SET)) {
    LibraryLogf("Divis\xE3o do Ato COTEPE: entrada n\xE3o relida %s", m_sInputPath.c_str());
    return false;
  }
  CInputBack back(in, llBack);
  std::vector<int> aiCrz;
  for (int iCrz = 1; iCrz <= kMaxCrz; ++iCrz) {
    if (m_astCrz[iCrz].iFirstCoo != 0) aiCrz.push_back(iCrz);
  }
  // X-reading dates are held apart until the pass ends. Stored directly, an early reading would
  // keep out the date of a coupon found later, which has priority.
  std::vector<std::string> asFromLx(kMaxCrz + 1);
  std::string sLine;
  int iRead = 0;
  bool bFirst = true;
  while ((iRead = iReadLine(in, sLine)) != 0) {
    if (iRead == 2) break;
    if (bFirst) {  // the E01
      bFirst = false;
      continue;
    }
    int iType = iTypeOf(sLine);
    int iCoo = 0;
    std::string sDate;
    std::string sKind;
    // The conditions run from left to right, so the fields are read only for the right type, and
    // iCoo and sDate are meaningful only when one of the two flags is true.
    bool bCoupon = iType == 14 && bNumber(sLine, b2 ? 56 : 53, b2 ? 64 : 58, iCoo) &&
                   bField(sLine, b2 ? 65 : 59, b2 ? 72 : 66, sDate);
    bool bReading = iType == 16 && bField(sLine, b2 ? 84 : 75, b2 ? 85 : 76, sKind) &&
                    sKind == "LX" && bNumber(sLine, 47, b2 ? 55 : 52, iCoo) &&
                    bField(sLine, b2 ? 86 : 77, b2 ? 93 : 84, sDate);
    if (!bCoupon && !bReading) continue;
    for (int iCrz : aiCrz) {
      stCrzEntry& entry = m_astCrz[iCrz];
      // Both ends count here, unlike in iCrzOfCoo. Only an empty date is filled, so the first
      // match in the input wins.
      if (iCoo < entry.iFirstCoo || iCoo > entry.iLastCoo) continue;
      if (bCoupon && entry.sDate.empty()) entry.sDate = sDate;
      if (bReading && asFromLx[iCrz].empty()) asFromLx[iCrz] = sDate;
    }
  }
  if (in.ReadFailed()) {
    LibraryLogf("Divis\xE3o do Ato COTEPE: entrada n\xE3o lida %s", m_sInputPath.c_str());
    return false;
  }
  for (int iCrz : aiCrz) {
    // A reduction with neither source keeps an empty date, which becomes eight spaces in its E01.
    if (m_astCrz[iCrz].sDate.empty()) m_astCrz[iCrz].sDate = asFromLx[iCrz];
  }
  return true;
}

bool CCotepeSplitter::bOnE12(const std::string& sLine, int iLineNo) {
  const bool b2 = m_iLayoutVersion == 2;
  std::string sSerial;
  std::string sDate;
  int iCrz = 0;
  int iCoo = 0;
  if (!bField(sLine, 4, 23, sSerial) || !bNumber(sLine, 47, 52, iCrz) ||
      !bNumber(sLine, 53, b2 ? 61 : 58, iCoo) || !bField(sLine, b2 ? 68 : 65, b2 ? 75 : 72, sDate)) {
    LibraryLogf("Divis\xE3o do Ato COTEPE: linha %d (E12) curta demais ou sem CRZ ou COO", iLineNo);
    return false;
  }
  if (iCrz == 0) return true;
  if (iCrz > kMaxCrz) {
    LibraryLogf("Divis\xE3o do Ato COTEPE: linha %d indica o CRZ %d, acima de %d", iLineNo, iCrz, kMaxCrz);
    return false;
  }
  stCrzEntry& entry = m_astCrz[iCrz];
  // A second E12 would replace the range and the working file while lines have already gone to the
  // first, so it is refused.
  if (entry.pWork) {
    LibraryLogf("Divis\xE3o do Ato COTEPE: linha %d repete o E12 do CRZ %d", iLineNo, iCrz);
    return false;
  }
  // Relies on the E12 of the preceding CRZ having been read already. If that CRZ is absent its
  // last COO is 0 and this range starts at 1; iCrzOfCoo settles the overlap this can cause.
  entry.iFirstCoo = m_astCrz[iCrz - 1].iLastCoo + 1;
  entry.iLastCoo = iCoo;
  entry.sDate = sDate;
  // The entry must be complete before this call, since both the file name and the new E01 may use
  // the date.
  if (!bCreateCrzFile(iCrz, sSerial)) return false;
  return bWriteToCrz(iCrz, sLine);
}

bool CCotepeSplitter::bBuildName(int iCrz, const std::string& sSerial, std::string& sName) {
  char szName[64];
  if (m_iNamingMode == 0) {
    std::snprintf(szName, sizeof szName, "_%04d.txt", iCrz % 10000);
    // The base name keeps its dot, so "ato.txt" and CRZ 12 give "ato._0012.txt".
    sName = m_sBaseName + szName;
    return true;
  }
  const std::string& sDate = m_astCrz[iCrz].sDate;
  if (sSerial.size() < 20 || sDate.size() != 8) {
    LibraryLogf("Divis\xE3o do Ato COTEPE: CRZ %d sem n\xFAmero de s\xE9rie ou sem data para nomear o seu arquivo",
                iCrz);
    return false;
  }
  // Characters 16 to 20 of the serial number. They go into a file name, so anything but a letter
  // or digit is refused, which also keeps separators out.
  std::string sPart = sSerial.substr(15, 5);
  for (char c : sPart) {
    if (!bIsAlnum(c)) {
      LibraryLogf("Divis\xE3o do Ato COTEPE: o n\xFAmero de s\xE9rie do CRZ %d tem um caractere que um nome de arquivo "
                  "n\xE3o aceita", iCrz);
      return false;
    }
  }
  int iYear = 0;
  int iMonth = 0;
  int iDay = 0;
  // Day, month and two-digit year must each fit one base-36 character, so 35 is the limit: year
  // 2035 gives 'Z' and 2036 is refused. This is no calendar check.
  if (!bNumber(sDate, 1, 4, iYear) || !bNumber(sDate, 5, 6, iMonth) || !bNumber(sDate, 7, 8, iDay) ||
      iMonth > 35 || iDay > 35 || iYear % 100 > 35) {
    LibraryLogf("Divis\xE3o do Ato COTEPE: a data %s do CRZ %d n\xE3o pode ser escrita num nome de arquivo",
                sDate.c_str(), iCrz);
    return false;
  }
  // Serial characters "12345" and date 20240315 give "KO012345.F3O": day 15 is 'F', month 3 is
  // '3', year 24 is 'O'.
  std::string sBase = "KO0" + sPart + "." + cBase36(iDay) + cBase36(iMonth) + cBase36(iYear % 100);
  // When the same name comes twice in a row, the second gets "_01" and the next "_02"; a different
  // name starts the count again.
  m_iMode1Repeats = sBase == m_sLastMode1Name ? m_iMode1Repeats + 1 : 0;
  m_sLastMode1Name = sBase;
  sName = sBase;
  if (m_iMode1Repeats != 0) {
    std::snprintf(szName, sizeof szName, "_%02d", m_iMode1Repeats);
    sName += szName;
  }
  return true;
}

bool CCotepeSplitter::bCreateCrzFile(int iCrz, const std::string& sSerial) {
  stCrzEntry& entry = m_astCrz[iCrz];
  if (!bBuildName(iCrz, sSerial, entry.sFileName)) return false;
  entry.pWork = std::make_unique<stWorkFile>();
  // Recorded before the file is made, so Cleanup finds the entry even when creation fails halfway.
  m_aiCreated.push_back(iCrz);
  if (!bNewWorkFile(*entry.pWork, "arquivo de trabalho da divis\xE3o")) return false;
  ++m_iOpenFiles;
  char szCrz[16];
  std::snprintf(szCrz, sizeof szCrz, "%06d", iCrz);
  std::string sDate = entry.sDate.empty() ? std::string(8, ' ') : entry.sDate;
  sDate.resize(8, ' ');
  // A file covers one reduction, so the same CRZ and the same date stand as both first and last.
  // The 115 + 12 + 16 characters rebuild the line up to character 143, where the kept tail
  // follows.
  std::string sE01 = m_sE01Head + szCrz + szCrz + sDate + sDate + m_sE01Tail + "\n";
  CFileStream& out = entry.pWork->stream;
  bool bOk = out.Puts(sE01);
  CFileStream& header = m_pHeader->stream;
  // The header stream has been written to and is now read from its start. Flushing first makes
  // sure the copy includes the lines just added.
  if (!header.Flush() || !header.Seek(0, SEEK_SET)) {
    m_iFailure = kSplitOutputFailed;
    LibraryLogf("Divis\xE3o do Ato COTEPE: falha de grava\xE7\xE3o %s", m_pHeader->sHost.c_str());
    return false;
  }
  char ab[kCopyBlock];
  size_t n = 0;
  while (bOk && (n = header.Read(ab, sizeof ab)) > 0) bOk = out.Write(ab, n);
  // Leaves the position at the end again, so that a write to the header would append and not
  // overwrite its lines.
  if (header.ReadFailed() || !header.Seek(0, SEEK_END)) {
    m_iFailure = kSplitOutputFailed;
    LibraryLogf("Divis\xE3o do Ato COTEPE: arquivo de trabalho do cabe\xE7" "alho n\xE3o relido %s",
                m_pHeader->sHost.c_str());
    return false;
  }
  if (!bOk) {
    m_iFailure = kSplitOutputFailed;
    LibraryLogf("Divis\xE3o do Ato COTEPE: falha de grava\xE7\xE3o %s", entry.pWork->sHost.c_str());
    return false;
  }
  // Keeps the span of CRZ numbers that bFinish walks. Zero means that no file has been created
  // yet.
  if (m_iLowestCrz == 0 || iCrz < m_iLowestCrz) m_iLowestCrz = iCrz;
  if (iCrz > m_iHighestCrz) m_iHighestCrz = iCrz;
  // The count may pass the limit by one while the new file gets its header. It is then closed and,
  // being complete so far, can be reopened for appending by bEnsureOpen.
  if (m_iOpenFiles > kMaxOpenFiles) {
    if (!entry.pWork->stream.Close()) {
      m_iFailure = kSplitOutputFailed;
      LibraryLogf("Divis\xE3o do Ato COTEPE: falha de grava\xE7\xE3o %s", entry.pWork->sHost.c_str());
      return false;
    }
    --m_iOpenFiles;
  }
  return true;
}

// Keeps at most kMaxOpenFiles split files open: another one is closed to reopen this one.
bool CCotepeSplitter::bEnsureOpen(int iCrz) {
  stWorkFile& work = *m_astCrz[iCrz].pWork;
  if (work.stream.IsOpen()) return true;
  if (m_iOpenFiles >= kMaxOpenFiles) {
    // Closes the earliest created file that is still open, not the least recently used one. One is
    // enough to make room.
    for (int iOther : m_aiCreated) {
      stWorkFile& other = *m_astCrz[iOther].pWork;
      if (iOther == iCrz || !other.stream.IsOpen()) continue;
      if (!other.stream.Close()) {
        m_iFailure = kSplitOutputFailed;
        LibraryLogf("Divis\xE3o do Ato COTEPE: falha de grava\xE7\xE3o %s", other.sHost.c_str());
        return false;
      }
      --m_iOpenFiles;
      break;
    }
  }
  // Append mode matters: the file already holds its E01, header and perhaps registers, and new
  // lines must follow them.
  if (!work.bReopen(work.stream, "a")) {
    m_iFailure = kSplitOutputFailed;
    LibraryLogf("Divis\xE3o do Ato COTEPE: arquivo de trabalho n\xE3o reaberto %s", work.sHost.c_str());
    return false;
  }
  ++m_iOpenFiles;
  return true;
}

// The entry must already own a working file; the callers check this or have just created it.
bool CCotepeSplitter::bWriteToCrz(int iCrz, const std::string& sLine) {
  if (!bEnsureOpen(iCrz)) return false;
  stWorkFile& work = *m_astCrz[iCrz].pWork;
  if (!work.stream.Puts(sLine + "\n")) {
    m_iFailure = kSplitOutputFailed;
    LibraryLogf("Divis\xE3o do Ato COTEPE: falha de grava\xE7\xE3o %s", work.sHost.c_str());
    return false;
  }
  return true;
}

int CCotepeSplitter::iCrzOfCoo(int iCoo) const {
  int iFound = 0;
  for (int iCrz : m_aiCreated) {
    const stCrzEntry& entry = m_astCrz[iCrz];
    // The upper end is excluded, and the lowest matching CRZ wins. If CRZ 8 is missing, the range
    // of CRZ 9 starts at 1 and overlaps that of CRZ 7, so a COO inside both goes to 7.
    if (entry.iFirstCoo <= iCoo && iCoo < entry.iLastCoo && (iFound == 0 || iCrz < iFound)) {
      iFound = iCrz;
    }
  }
  return iFound;
}

// An empty span (iFrom above iTo) writes nothing, so callers need not test for neighbouring or
// falling types.
void CCotepeSplitter::WriteFillers(std::string& sOut, int iFrom, int iTo) const {
  for (int iType = iFrom; iType <= iTo; ++iType) {
    if (iType < kFirstFillerType || iType > kLastFillerType) continue;
    char szType[8];
    std::snprintf(szType, sizeof szType, "E%02d", iType);
    sOut += szType;
    sOut += m_sFillerPrefix;
    // An E07, for example, is 3 characters of type, the 41 kept from the E02 and 18 spaces, 62 in
    // all.
    for (const stRun& run : FillerTail(iType, m_iLayoutVersion)) sOut.append(run.iCount, run.cFill);
    sOut += '\n';
  }
}

bool CCotepeSplitter::bFinish() {
  for (int iCrz : m_aiCreated) {
    stWorkFile& work = *m_astCrz[iCrz].pWork;
    // Closed before anything is published, because a write error may show only at the close and
    // bFillAndPublish reads these files through new streams.
    if (work.stream.IsOpen() && !work.stream.Close()) {
      m_iFailure = kSplitOutputFailed;
      LibraryLogf("Divis\xE3o do Ato COTEPE: falha de grava\xE7\xE3o %s", work.sHost.c_str());
      return false;
    }
  }
  m_iOpenFiles = 0;
  m_pHeader.reset();
  if (!m_pE22->stream.Close()) {
    m_iFailure = kSplitOutputFailed;
    LibraryLogf("Divis\xE3o do Ato COTEPE: falha de grava\xE7\xE3o %s", m_pE22->sHost.c_str());
    return false;
  }
  // Goes in ascending CRZ order and skips gaps. With no reduction at all the loop does not run and
  // the split succeeds without outputs. After a failure, files already published stay in place.
  for (int iCrz = m_iLowestCrz; iCrz != 0 && iCrz <= m_iHighestCrz; ++iCrz) {
    if (m_astCrz[iCrz].pWork && !bFillAndPublish(iCrz)) return false;
  }
  return true;
}

// Fillers for the types the file lacks, the E22 lines in layout version 2, then the final name.
bool CCotepeSplitter::bFillAndPublish(int iCrz) {
  stCrzEntry& entry = m_astCrz[iCrz];
  std::string sFinal = m_sDirectory + entry.sFileName;
  CFileStream in;
  if (!entry.pWork->bReopen(in, "rt")) {
    m_iFailure = kSplitOutputFailed;
    LibraryLogf("Divis\xE3o do Ato COTEPE: arquivo de trabalho n\xE3o reaberto %s", entry.pWork->sHost.c_str());
    return false;
  }
  // The filled file is an output like any other: a temporary beside its name, 0600 while
  // written, held open, named only whole, over nothing or this user's regular file, keeping the
  // mode and group of the file it replaces. What is not named goes.
  CWriterStatus status;
  CWriterOutput filled(status);
  if (!filled.Open(sFinal)) {
    m_iFailure = kSplitOutputFailed;
    LibraryLogf("Divis\xE3o do Ato COTEPE: arquivo de trabalho do preenchimento n\xE3o criado em %s",
                m_sDirectory.empty() ? "pasta raiz" : m_sDirectory.c_str());
    return false;
  }
  std::string sLine;
  std::string sOut;
  // The type from which gaps are counted. An "MFD" input starts at 14, so its files get no fillers
  // for E05 to E13.
  int iLast = m_bNotMfd ? 4 : 14;
  int iLineNo = 0;
  bool bOk = true;
  while (bOk && iReadLine(in, sLine) == 1) {
    ++iLineNo;
    sOut.clear();
    // The rebuilt E01 and the first header line pass unchanged; gaps are looked for from the third
    // line on.
    if (iLineNo > 2) {
      int iType = iTypeOf(sLine);
      if (iType != iLast) {
        // Fills the gap just before the line that reveals it: an E16 right after an E14 gets one
        // E15 filler ahead of it, and a second E16 adds nothing.
        WriteFillers(sOut, iLast + 1, iType - 1);
        iLast = iType;
      }
    }
    sOut += sLine;
    sOut += '\n';
    bOk = filled.Write(sOut);
  }
  // The loop cannot tell a read error from the end, and a shortened file must not get its final
  // name.
  if (in.ReadFailed()) {
    m_iFailure = kSplitOutputFailed;
    LibraryLogf("Divis\xE3o do Ato COTEPE: arquivo de trabalho n\xE3o relido %s", entry.pWork->sHost.c_str());
    return false;
  }
  sOut.clear();
  // Completes the sequence after the last register: a file ending with E16 receives E17 to E21.
  if (iLast < kLastFillerType) WriteFillers(sOut, iLast + 1, kLastFillerType);
  bOk = bOk && filled.Write(sOut);
  if (!bOk) {
    m_iFailure = kSplitOutputFailed;
    LibraryLogf("Divis\xE3o do Ato COTEPE: falha na passagem de preenchimento %s", sFinal.c_str());
    return false;
  }
  if (m_iLayoutVersion == 2) {
    CFileStream e22;
    // Reopened for each output, so every file gets the E22 lines from the first one on. They come
    // after the fillers, which end at E21.
    bOk = m_pE22->bReopen(e22, "rt") && filled.CopyFrom(e22);
    if (!bOk || e22.ReadFailed()) {
      m_iFailure = kSplitOutputFailed;
      LibraryLogf("Divis\xE3o do Ato COTEPE: linhas E22 n\xE3o acrescentadas %s", sFinal.c_str());
      return false;
    }
  }
  // Finished first and renamed only if that worked, so a failed write cannot replace an existing
  // output.
  if (!filled.Finish()) {
    m_iFailure = kSplitOutputFailed;
    LibraryLogf("Divis\xE3o do Ato COTEPE: falha de grava\xE7\xE3o %s", sFinal.c_str());
    return false;
  }
  if (!filled.Commit()) {
    m_iFailure = kSplitOutputFailed;
    LibraryLogf("Divis\xE3o do Ato COTEPE: n\xE3o renomeado para %s", sFinal.c_str());
    return false;
  }
  // Removes the working file as soon as its output is in place, so the disk need not hold both
  // copies of each reduction until the end.
  entry.pWork.reset();
  return true;
}

}  // namespace norvane
