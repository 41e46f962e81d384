// The identification of a dump file from its first 126 bytes and the three bytes 259 bytes
// before its end: the kind of dump, its printer generation, whether it is signed, and the
// fields of the 108-byte header.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "downloads/dump_file.h"
#include "downloads/memory_runs.h"
#include "frame/norvane_app.h"
#include "mf/mf_reader.h"
#include "mfd/mfd_parser.h"
#include "platform/file_stream.h"

namespace norvane {

namespace {

// Enough for the 108-byte header at either position: starting at offset 4 it ends at byte 112.
constexpr size_t kHeadBytes = 126;
constexpr int64_t kEadFromEnd = 259;
constexpr size_t kSerialWidth = 20;

// The fourteen header fields: offset and width.
struct stHeaderField {
  size_t nOffset;
  size_t nWidth;
};
// The fields lie back to back, so each offset is the previous offset plus its width, up to 107 + 1
// = 108. A changed width moves every field after it.
constexpr stHeaderField kHeaderFields[14] = {{0, 5},   {5, 8},   {13, 6},  {19, 20}, {39, 19},
                                             {58, 8},  {66, 3},  {69, 7},  {76, 7},  {83, 4},
                                             {87, 4},  {91, 8},  {99, 8},  {107, 1}};

struct stHeaderSignature {
  const char* szSignature;
  int32_t iGeneration;
};
constexpr stHeaderSignature kHeaderSignatures[] = {{"QVVVB", 3}, {"ZEB-B", 4}};

struct stModelGeneration {
  const char* szModel;
  int32_t iGeneration;
};
constexpr stModelGeneration kModels[] = {
    {"RQ-P52 KX", 1},    {"RQ-P59 KX", 1},    {"RQ-K4200 KX", 1},    {"RQ-P52 RIDI", 2},
    {"RQ-P59 RIDI", 2},  {"RQ-K4200 RIDI", 2}, {"RQ-P52 DIDOZ", 3},  {"RQ-P59 DIDOZ", 3},
    {"RQ-K4200 DIDOZ", 3}, {"RQ-N550G", 4},    {"RQ-N720G", 4},
};

// The size test comes first, so a head cut short by a small file counts as no match.
bool bAt(std::string_view head, size_t nOffset, std::string_view text) {
  return head.size() >= nOffset + text.size() && head.substr(nOffset, text.size()) == text;
}

// Copies at most N - 1 characters and ends them with a zero, so a field wider than its array is
// cut and one past the head becomes an empty string.
template <size_t N>
void CopyField(std::string_view head, size_t nOffset, size_t nWidth, char (&szOut)[N]) {
  static_assert(N > 0);
  std::string_view field = nOffset < head.size() ? head.substr(nOffset, nWidth) : std::string_view();
  const size_t n = std::min(field.size(), N - 1);
  // A field past the end of the head is empty and has no bytes to copy from.
  if (n > 0) std::memcpy(szOut, field.data(), n);
  szOut[n] = '\0';
}

// nBase shifts every field alike: the serial number is read at 19 when the header starts the file
// and at 23 behind a position word.
void CopyHeader(std::string_view head, size_t nBase, stBinaryFileIdent& ident) {
  auto at = [&](int i) { return nBase + kHeaderFields[i].nOffset; };
  auto width = [&](int i) { return kHeaderFields[i].nWidth; };
  CopyField(head, at(0), width(0), ident.szSignature);
  CopyField(head, at(1), width(1), ident.szHeader2);
  CopyField(head, at(2), width(2), ident.szHeader3);
  CopyField(head, at(3), width(3), ident.szSerial);
  CopyField(head, at(4), width(4), ident.szHeader5);
  CopyField(head, at(5), width(5), ident.szHeader6);
  CopyField(head, at(6), width(6), ident.szHeader7);
  CopyField(head, at(7), width(7), ident.szFirstCoo);
  CopyField(head, at(8), width(8), ident.szLastCoo);
  CopyField(head, at(9), width(9), ident.szHeader10);
  CopyField(head, at(10), width(10), ident.szHeader11);
  CopyField(head, at(11), width(11), ident.szHeader12);
  CopyField(head, at(12), width(12), ident.szHeader13);
  CopyField(head, at(13), width(13), ident.szTypeDigit);
}

// A serial number becomes a folder name in the runs: ASCII letters, digits and blanks only.
bool bFolderSafe(std::string_view serial) {
  for (char c : serial) {
    const bool bLetterOrDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                                (c >= 'a' && c <= 'z');
    if (!bLetterOrDigit && c != ' ') return false;
  }
  return true;
}

// A printer's serial number read from a dump: 20 characters beginning "KO", folder-safe.
bool bPrinterSerial(std::string_view serial) {
  // The exact length matters: a serial the reader cut short is refused, while bFolderSafe alone
  // would accept even an empty one.
  return serial.size() == kSerialWidth && serial.substr(0, 2) == "KO" && bFolderSafe(serial);
}

// Trailing blanks are dropped before the exact comparison. A model missing from the table gives 0,
// which the caller stores as the generation without failing.
int32_t GenerationOfModel(std::string_view model) {
  while (!model.empty() && model.back() == ' ') model.remove_suffix(1);
  for (const stModelGeneration& row : kModels) {
    if (model == row.szModel) return row.iGeneration;
  }
  return 0;
}

// Kind and sub-kind of a header's type digit.
void KindOfTypeDigit(char cDigit, bool bAtFour, bool bGeneration4, stBinaryFileIdent& ident) {
  switch (cDigit) {
    case '1': ident.iKind = kDumpFiscalMemory; ident.iSubKind = 0; break;
    case '2': ident.iKind = kDumpRange; ident.iSubKind = 1; break;
    case '3': ident.iKind = kDumpTypeThree; ident.iSubKind = 1; break;
    case '4': ident.iKind = kDumpWholeTape; ident.iSubKind = bAtFour ? 1 : 0; break;
    case '7':
    case '8':
      // Digits 7 and 8 name a whole tape only under the generation 4 signature; under the other
      // one they fall through to the plain range, as does an unknown digit.
      if (bGeneration4) {
        ident.iKind = kDumpWholeTape;
        ident.iSubKind = cDigit == '7' ? 1 : 2;
        break;
      }
      [[fallthrough]];
    default: ident.iKind = kDumpRange; ident.iSubKind = 0; break;
  }
}

}  // namespace

// Returns 0 once the dump is identified and 1 otherwise. The result is cleared first, but a
// refusal after the header was copied leaves those fields filled, so callers must go by the return
// value.
int CMemoryRuns::iIdentifyBinaryFile(const char* szPath, stBinaryFileIdent* pIdent) {
  if (pIdent == nullptr) return 1;
  *pIdent = stBinaryFileIdent{};
  stBinaryFileIdent& ident = *pIdent;
  if (szPath == nullptr || szPath[0] == '\0') return 1;
  const std::string_view path(szPath);
  // A download the call has not named yet is read from its temporary; its name is still the
  // destination's.
  const std::string sDump = DumpToRead(path);
  // Empty means a dump set of this thread claims the name but has nothing staged for it yet.
  if (sDump.empty()) return 1;

  std::string sHead(kHeadBytes, '\0');
  bool bEad = false;
  {
    CFileStream file;
    if (!file.Open(sDump, "rb")) return 1;
    // Shrinks the head to the bytes really read, so the padding zeros are never compared as file
    // content.
    sHead.resize(file.Read(sHead.data(), sHead.size()));
    const int64_t llSize = file.Size();
    // In a 1000-byte file the mark is read at 741 to 743. A file under 259 bytes skips the test
    // and counts as unmarked.
    if (llSize >= kEadFromEnd && file.Seek(llSize - kEadFromEnd, SEEK_SET)) {
      char acEad[3] = {};
      bEad = file.Read(acEad, sizeof acEad) == sizeof acEad && std::memcmp(acEad, "EAD", 3) == 0;
    }
  }
  const std::string_view head(sHead);

  // The two header signatures; at offset 4 (behind a position word) when it stands at both.
  for (const auto& [szSignature, iGeneration] : kHeaderSignatures) {
    const bool bAtFour = bAt(head, 4, szSignature);
    if (!bAtFour && !bAt(head, 0, szSignature)) continue;
    const size_t nBase = bAtFour ? 4 : 0;
    CopyHeader(head, nBase, ident);
    // Checked after the copy because the serial is taken from the header fields. Only the
    // characters are tested here, not the "KO" beginning or the length.
    if (!bFolderSafe(ident.szSerial)) return 1;
    KindOfTypeDigit(ident.szTypeDigit[0], bAtFour, iGeneration == 4, ident);
    ident.iGeneration = iGeneration;
    ident.bSigned = 1;
    return 0;
  }

  if (bAt(head, 0, "C_1.00KO")) {
    ident.iKind = kDumpWholeTape;
    ident.iGeneration = 1;
    return 0;
  }
  if (bAt(head, 0, "2.13KORV") || bAt(head, 4, "2.13")) {
    ident.iKind = kDumpWholeTape;
    ident.iSubKind = bAt(head, 4, "2.13") ? 1 : 0;
    ident.iGeneration = 2;
    ident.bSigned = bEad ? 1 : 0;
    return 0;
  }
  if (bAt(head, 0, "5.00KORV") || bAt(head, 4, "5.00")) {
    // Tests the name the caller gave, not sDump, since a staged temporary ends in another suffix.
    // Of the three files of a split tape only the first is accepted; "_1.MFD" and "_2.MFD" return
    // 1.
    if (!path.ends_with("_0.MFD")) return 1;
    ident.iKind = kDumpWholeTape;
    ident.iSubKind = bAt(head, 4, "5.00") ? 1 : 0;
    ident.iGeneration = 4;
    ident.bSigned = bEad ? 1 : 0;
    return 0;
  }
  if (bAt(head, 0, "MFD_IND")) {
    char szSerial[sizeof ident.szSerial] = {};
    // Unlike the other branches this one changes state outside the result: the journal object is
    // given the path, and the flag below is set even if the serial is then refused.
    if (m_app.pJournal->iSetJournalPath(sDump.c_str(), szSerial) != 0) return 1;
    m_app.bJournalPathsPending = 1;
    // Ends the text inside the array whatever the journal wrote, as bPrinterSerial measures it up
    // to the zero.
    szSerial[sizeof szSerial - 1] = '\0';
    if (!bPrinterSerial(szSerial)) return 1;
    std::memcpy(ident.szSerial, szSerial, sizeof szSerial);
    ident.iKind = kDumpJournal;
    ident.iGeneration = 2;
    return 0;
  }
  if (bAt(head, 0, "SFD")) {
    ident.iKind = kDumpCacheDay;
    ident.iGeneration = 2;
    return 0;
  }
  // What matched no signature above and has none of these three marks is tried as a fiscal memory,
  // and the reader's result decides whether it is one.
  if (!bAt(head, 0, "MFD002") && !bAt(head, 0, "MFD001") && !bAt(head, 0, "MFD000")) {
    char szSerial[21] = {};
    char szModel[21] = {};
    if (CMfReader::iReadSerial(sDump, szSerial, szModel) != 0) return 1;
    if (!bPrinterSerial(szSerial)) return 1;
    std::memcpy(ident.szSerial, szSerial, sizeof szSerial);
    ident.iKind = kDumpFiscalMemory;
    ident.iGeneration = GenerationOfModel(szModel);
    ident.bSigned = bEad ? 1 : 0;
    return 0;
  }
  char szSerial[64] = {};
  if (CMfdReader::iReadSerial(sDump.c_str(), szSerial, sizeof szSerial) != 0) return 1;
  // The limit of 20 keeps the closing zero within the 21 bytes copied below, although the buffer
  // holds 64.
  if (std::strlen(szSerial) > kSerialWidth || !bFolderSafe(szSerial)) return 1;
  std::memcpy(ident.szSerial, szSerial, kSerialWidth + 1);
  ident.iKind = kDumpRange;
  ident.iGeneration = 2;
  ident.bSigned = bEad ? 1 : 0;
  return 0;
}

}  // namespace norvane
