// The generation 3 text tables and text-line references on hostile input. The first byte holds
// the flags: bit 0, the file is a table layout "3" dump (a 108-byte "QV" header with layout
// "3" and "KO" stand before the file bytes, and the run reads its tables at the header); bit 1,
// a configuration announced the trailer (the tables are read at the file's end when no whole
// tables end before it and tables with entries end the file); bits 2-3, how many configuration events read the
// tables again. The next 2 bytes (high first) are the length of the file bytes that follow;
// the rest is text lines, one per line feed.
// After each input the text list holds exactly the entries the tables give, each key with the
// first text stored under it however often the tables were read, and every expanded line keeps
// at most 63 characters inside its 64-byte member.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "frame/code_page.h"
#include "fuzz/fuzz_support.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "support/fake_env.h"

namespace {

using Texts = std::map<int32_t, std::string>;

// The tables as the format gives them, read from the bytes alone. Little-endian numbers.
struct stOracle {
  const std::string& sFile;
  bool bLongOnly;
  Texts shorts, longs;

  int64_t Size() const { return static_cast<int64_t>(sFile.size()); }
  uint8_t At(int64_t n) const { return static_cast<uint8_t>(sFile[static_cast<size_t>(n)]); }
  bool bLength(int64_t llAt, int32_t& iLength) const {
    if (llAt < 0 || llAt + 4 > Size()) return false;
    iLength = static_cast<int32_t>(At(llAt) | At(llAt + 1) << 8 | At(llAt + 2) << 16 | uint32_t{At(llAt + 3)} << 24);
    return true;
  }
  // Entries of the table of iLength bytes ending at llEnd; true when they end exactly there,
  // each with its NUL.
  bool bWalk(int64_t llEnd, int32_t iLength, size_t nMax, Texts* pInto) const {
    int64_t llDone = 0;
    bool bWhole = true;
    while (llDone < iLength) {
      const int64_t p = llEnd - iLength + llDone, llLeft = iLength - llDone;
      if (llLeft < 2) {
        bWhole = false;
        break;
      }
      size_t n = 0;
      while (n < nMax && static_cast<int64_t>(n) < llLeft - 2 && At(p + 2 + static_cast<int64_t>(n)) != 0) ++n;
      if (!(static_cast<int64_t>(n) < llLeft - 2 && At(p + 2 + static_cast<int64_t>(n)) == 0)) bWhole = false;
      // Three zero bytes (key 0, no text) are zeros read over a table, not an entry of it.
      if ((At(p) | At(p + 1) << 8) == 0 && n == 0) bWhole = false;
      std::string sText = sFile.substr(static_cast<size_t>(p + 2), n);
      if (nMax == 57 && sText.size() == 57) sText.pop_back();
      if (pInto) pInto->emplace(At(p) | At(p + 1) << 8, sText);  // a key already held stays
      llDone += static_cast<int64_t>(n) + 3;
    }
    return bWhole && llDone == iLength;
  }
  void Read(int64_t llField) {
    if (!bLongOnly) {
      int32_t iShort = 0;
      if (!bLength(llField, iShort)) return;
      if (iShort > 0) {
        if (llField - iShort < 0) return;
        bWalk(llField, iShort, 57, &shorts);
      }
      llField -= std::max(iShort, 0) + 6;
    }
    int32_t iLong = 0;
    if (!bLength(llField, iLong) || iLong <= 0 || llField - iLong < 0) return;
    bWalk(llField, iLong, 254, &longs);
  }
  bool bWholeLong(int64_t llField) const {
    int32_t iLong = 0;
    return bLength(llField, iLong) && iLong > 0 && llField - iLong >= 0 && bWalk(llField, iLong, 254, nullptr);
  }
  // Whether whole tables end at the length field llField: -1 none, 0 tables without an entry,
  // 1 tables with entries.
  int iTablesAt(int64_t llField) const {
    int32_t iShort = 0;
    if (!bLongOnly) {
      if (!bLength(llField, iShort) || iShort < 0) return -1;
      if (iShort > 0 && (llField - iShort < 0 || !bWalk(llField, iShort, 57, nullptr))) return -1;
      llField -= iShort + 6;
    }
    int32_t iLong = 0;
    if (!bLength(llField, iLong) || iLong < 0) return -1;
    if (iLong > 0 && !bWholeLong(llField)) return -1;
    return iShort > 0 || iLong > 0 ? 1 : 0;
  }
  // Where the tables are read when a configuration announced the trailer: before it, unless no
  // whole tables end there and tables with entries end the file (the printer refused the
  // trailer's request).
  int64_t llAnnouncedTrailerField(int64_t llTrailerBytes) const {
    const int64_t llPlain = Size() - 4, llBefore = llPlain - llTrailerBytes;
    return iTablesAt(llBefore) < 0 && iTablesAt(llPlain) > 0 ? llPlain : llBefore;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane;
  using namespace norvane::fuzz;
  stFuzzWorld& world = World();
  CInput input(pData, nSize);
  const uint8_t bFlags = input.Byte();
  const bool bLayout3 = (bFlags & 1) != 0;
  const int32_t iTrailerByte = (bFlags & 2) ? 1 : 0;
  const int iReadings = (bFlags >> 2) & 3;
  const size_t nFile = input.Word();
  std::string sFile;
  for (size_t i = 0; i < nFile && !input.bEmpty(); ++i) sFile += static_cast<char>(input.Byte());
  if (bLayout3) {
    std::string sHeader = "QVVVB" + std::string(102, ' ') + "3" + "KO";
    sFile = sHeader + sFile;
  }
  const std::string sFolder = world.env.Root() + "/mfd_tables_fuzz";
  test::MakeFolders(sFolder);
  const std::string sPath = sFolder + "/dump.bin";
  test::WriteFileBytes(sPath, sFile);

  IMfdFanOut none;
  auto pParser = std::make_unique<CMfdParser3>(&none);
  stOracle oracle{sFile, bLayout3, {}, {}};
  if (bLayout3) {
    pParser->ParseFile(sPath.c_str(), 1);
    const int64_t llPlain = oracle.Size() - 4, llAfterTrailer = oracle.Size() - 674 - 4;
    oracle.Read(!oracle.bWholeLong(llPlain) && oracle.bWholeLong(llAfterTrailer) ? llAfterTrailer : llPlain);
  }
  pParser->SetTrailerByte(iTrailerByte);
  std::unique_ptr<CRawFile> pFile = Env()->OpenFile(HostPath(sPath), kOpenRead);
  Check(pFile != nullptr, "the file opens");
  for (int i = 0; i < iReadings; ++i) {
    pParser->LoadTextTables(*pFile);
    oracle.Read(iTrailerByte > 0 ? oracle.llAnnouncedTrailerField(bLayout3 ? 674 : 404) : oracle.Size() - 4);
  }
  pFile->Close();

  CTextList& list = pParser->TextList();
  Check(list.ShortCount() == oracle.shorts.size(), "the short list holds each key of the tables once");
  Check(list.LongCount() == oracle.longs.size(), "the long list holds each key of the tables once");
  for (const auto& [iKey, sText] : oracle.longs) {
    char sz[CTextList::kLongText + 1];
    Check(list.bFindLong(iKey, sz, sizeof sz) == 1 && sText == sz, "a long look-up gives the first text of its key");
  }
  for (const auto& [iKey, sText] : oracle.shorts) {
    std::string sExpected = sText;
    if (sExpected.size() > 2 && sExpected.ends_with("\r\r")) sExpected.pop_back();
    char sz[CTextList::kShortText];
    Check(list.bFindShort(iKey, sz, sizeof sz) == 1 && sExpected == sz,
          "a short look-up gives the first text of its key");
  }

  pParser->iSetPages(kCodePagePrinter, kCodePageCaller);
  while (!input.bEmpty()) {
    const std::string sLine = input.Piece('\n');
    CGuardedBuffer line(CMfdParserCore::kMfdTextLineSize);
    std::memcpy(line.Data(), sLine.data(), std::min(sLine.size(), line.Size()));
    if (sLine.size() < line.Size()) line.Data()[sLine.size()] = '\0';
    pParser->ExpandTextReferences(line.Data(), line.Size());
    Check(line.bGuardsIntact(), "nothing is written past the line");
    Check(strnlen(line.Data(), line.Size()) <= CMfdParserCore::kMfdTextLineSize - 1,
          "an expanded line keeps at most 63 characters");
  }
  return 0;
}
