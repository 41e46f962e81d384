// mf_synth: writes synthetic fiscal-memory record-stream dumps, and the seed corpora of the
// fiscal-memory fuzz targets (the first byte of a seed picks the generation: 0 default, 1
// generation 3, 2 generation 4; the rest is the dump).
//
// --help tells every option.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frame/version.h"
#include "platform/env.h"
#include "support/mf_dump_builder.h"

using namespace norvane::test;

namespace {

// Shown with every command-line error and, ahead of kHelp, by --help. A new option has to be added
// here, in kHelp and in the parsing loop of main.
constexpr char kUsage[] =
    "usage: mf_synth [--gen default|3|4] (--maximal | [--seed N] --blocks N) --out FILE\n"
    "       mf_synth --seeds DIR\n"
    "       mf_synth --help | --version\n";

constexpr char kHelp[] =
    "Writes synthetic fiscal-memory (MF) record-stream dumps, as the printer hands them out,\n"
    "or the seed files of the fiscal-memory fuzz targets.\n"
    "\n"
    "  --gen default|3|4  the generation of the dump (default by default)\n"
    "  --maximal          4,000 blocks: ten users with their detail-tape memories, restarts\n"
    "                     and GT, reductions with every rate and totaliser, every area of the\n"
    "                     generation, then the end marker\n"
    "  --blocks N         N random blocks (records, widths, texts, skipped areas, COO limits),\n"
    "                     ended by the end marker, by none or by a block cut short\n"
    "  --seed N           the seed of --blocks (1 by default): the same seed gives the same dump\n"
    "  --out FILE         the dump to write (with --maximal or --blocks)\n"
    "  --seeds DIR        writes the seed files into DIR/mf_split/, DIR/mf_count_blocks/ and\n"
    "                     DIR/mf_image_split/ (the first byte of a seed picks the generation:\n"
    "                     0 default, 1 generation 3, 2 generation 4; the rest is the dump)\n"
    "  --help             shows this text and exits\n"
    "  --version          shows the version and exits\n"
    "\n"
    "A relative FILE or DIR is taken from the working folder.\n"
    "Exit status: 0 when every file was written; 1 when one could not be (the reason on\n"
    "standard error); 2 for a wrong command line.\n";

// Returns the status for a wrong command line, so main can report and leave in one statement.
int Usage(const std::string& sWhy) {
  std::fprintf(stderr, "mf_synth: %s\n%s", sWhy.c_str(), kUsage);
  return 2;
}

// Shared by every WriteFile call of the process, so a seed run that fails on many files prints one
// reason and not one per file.
int s_iWriteFailures = 0;

// The first failure is told with its reason; the seed runs count the others.
bool WriteFile(const std::string& sPath, const Bytes& data) {
  // Cleared so that the reason printed below cannot be left over from an earlier call.
  errno = 0;
  // Truncating matters when the file already exists: a shorter dump would otherwise keep the tail
  // of the longer one.
  std::unique_ptr<norvane::CRawFile> pFile = norvane::Env()->OpenFile(
      sPath, norvane::kOpenWrite | norvane::kOpenCreate | norvane::kOpenTruncate, 0644);
  bool bOk = pFile != nullptr;
  if (bOk) {
    // A short write counts as a failure, not only an error return.
    bOk = pFile->Write(data.data(), data.size()) == static_cast<int64_t>(data.size());
    // Close stands on the left of && so that it runs even after a failed write; a failure told
    // only at closing also fails the file.
    bOk = pFile->Close() && bOk;
  }
  if (!bOk && s_iWriteFailures++ == 0) {
    std::fprintf(stderr, "mf_synth: cannot write %s: %s\n", sPath.c_str(), std::strerror(errno));
  }
  return bOk;
}

// Reads a whole decimal number from 0 to llMax and leaves llOut untouched when it returns false.
// The first character must be a digit because strtoull itself takes leading blanks and signs: "-1"
// would come back as 18446744073709551615.
bool bUnsigned(const char* sz, uint64_t llMax, uint64_t& llOut) {
  if (*sz < '0' || *sz > '9') return false;
  char* pEnd = nullptr;
  errno = 0;
  const unsigned long long ll = std::strtoull(sz, &pEnd, 10);
  // errno catches a number past 64 bits, the end pointer catches trailing text as in "12x", and
  // the last test applies the caller's own limit.
  if (errno != 0 || *pEnd != '\0' || ll > llMax) return false;
  llOut = ll;
  return true;
}

// The seeds of all three generations share one folder, and this prefix keeps their names apart, as
// in d_random_1 and g3_random_1.
const char* GenTag(eMfGeneration eGen) {
  return eGen == eMfGeneration::Default ? "d" : eGen == eMfGeneration::Gen3 ? "g3" : "g4";
}

// Compact chip images of the three generations (random records, every entry escaped or none,
// the other first word) and the hostile rows: lengths of 4,095, offsets into the directory and
// past the file, escaped data ending in a lone FE, every flag set, an entry cut by the end.
int WriteImageSeeds(const std::string& sDir, int& iWritten) {
  const std::string sTarget = sDir + "/mf_image_split";
  // WriteSeeds has already made sDir by this point. The result is not looked at here: if the
  // folder is missing, each save fails and is counted.
  norvane::Env()->CreateFolder(sTarget, 0755);
  int iFailed = 0;
  auto save = [&](eMfGeneration eGen, const std::string& sName, const Bytes& image) {
    // The enumerator's numeric value becomes the selector byte, so the values of eMfGeneration are
    // part of the seed format.
    const Bytes seed = Bytes(1, static_cast<char>(eGen)) + image;
    if (WriteFile(sTarget + "/" + GenTag(eGen) + "_" + sName, seed)) {
      ++iWritten;
    } else {
      ++iFailed;
    }
  };
  for (eMfGeneration eGen : {eMfGeneration::Default, eMfGeneration::Gen3, eMfGeneration::Gen4}) {
    for (uint64_t llSeed = 1; llSeed <= 6; ++llSeed) {
      // Together with the parity of llSeed below, the six seeds cover every pairing once: seeds 1
      // to 6 give escape modes 1, 2, 0, 1, 2, 0 while the last option goes false, true, false,
      // true, false, true.
      const int iEscape = static_cast<int>(llSeed % 3);  // none, every one, every other
      save(eGen, "random_" + std::to_string(llSeed),
           CMfImage(MfRandomScenario(eGen, llSeed, 16),
                    stMfImageOptions{true, iEscape, llSeed % 2 == 0})
               .Image());
    }
    const size_t nStart = MfImageDirectoryStart(eGen);
    // Lays the entries one after another in 13-byte slots from nStart over a blank image. nBytes
    // must leave room for all of them, since replacing past the end would throw or lengthen the
    // image.
    auto with = [&](const std::vector<Bytes>& entries, size_t nBytes) {
      Bytes image = MfBlankImage(eGen, nBytes);
      for (size_t i = 0; i < entries.size(); ++i) image.replace(nStart + 13 * i, 13, entries[i]);
      return image;
    };
    // Room for 40 slots, 520 bytes. The loop below fills 18 of them (areas 23 to 40, 234 bytes),
    // so data placed here never overwrites an entry.
    const size_t nAfter = nStart + 13 * 40;
    std::vector<Bytes> longest, inside, past, flags;
    for (uint8_t a = 23; a <= 40; ++a) {
      // Every entry claims 4,095 bytes from the same offset, though the image is given only 200
      // bytes after the directory.
      longest.push_back(MfImageEntry(a, a % 2 ? 2 : 0, 1, 1, static_cast<uint32_t>(nAfter), 4095));
      // Offsets run from 299 to 520 in steps of 13 with a length of 300, so the ranges of
      // neighbouring entries also overlap.
      inside.push_back(MfImageEntry(a, 2, 1, 1, a * 13u, 300));
      past.push_back(MfImageEntry(a, 0, 1, 1, 0x7FF00u + a, 500));
      // The explicit 12 is needed because the literal holds zero bytes and would otherwise end at
      // the first one. With the area byte it fills one 13-byte slot.
      flags.push_back(Bytes(1, static_cast<char>(a)) + Bytes("\x02\0\0\xFF\xFF\0\0\0\0\0\0\0", 12));
    }
    Bytes image = with(longest, nAfter + 200);
    image.replace(nAfter, 200, Bytes(200, '\xFE'));
    save(eGen, "length_4095", image);
    save(eGen, "offsets_inside", with(inside, nAfter));
    save(eGen, "offsets_past", with(past, nAfter));
    save(eGen, "every_flag", with(flags, nAfter));
    image = with({MfEscapedImageEntry(29, 1, 1, static_cast<uint32_t>(nAfter), 3)}, nAfter + 19);
    // The entry is 3 bytes long, so the FE is its last byte and nothing within the entry follows
    // it. The position goes through MfImageAddress because the entry holds an offset, not a place
    // in the file.
    image.replace(MfImageAddress(static_cast<uint32_t>(nAfter)), 3, "\x41\x41\xFE");
    save(eGen, "lone_fe", image);
    // Twenty bytes are one whole entry and the first 7 bytes of the next slot.
    save(eGen, "entry_cut", with({MfImageEntry(30, 0, 1, 1, 0, 8)}, nStart + 20).substr(0, nStart + 20));
  }
  return iFailed;
}

// Valid dumps that reach every area, the ends of a stream and the hostile framings.
int WriteSeeds(const std::string& sDir) {
  int iWritten = 0, iFailed = 0;
  // Both targets get the same set of seeds, each in its own folder.
  for (const char* szTarget : {"mf_split", "mf_count_blocks"}) {
    const std::string sTarget = sDir + "/" + szTarget;
    // The parent comes first, as the target folder is made inside it. WriteImageSeeds relies on it
    // too.
    norvane::Env()->CreateFolder(sDir, 0755);
    norvane::Env()->CreateFolder(sTarget, 0755);
    auto save = [&](eMfGeneration eGen, const std::string& sName, const Bytes& dump) {
      const Bytes seed = Bytes(1, static_cast<char>(eGen)) + dump;
      if (WriteFile(sTarget + "/" + GenTag(eGen) + "_" + sName, seed)) {
        ++iWritten;
      } else {
        ++iFailed;
      }
    };
    for (eMfGeneration eGen :
         {eMfGeneration::Default, eMfGeneration::Gen3, eMfGeneration::Gen4}) {
      save(eGen, "marker_only", CMfScenario(eGen).Marker().Dump());
      for (uint64_t llSeed = 1; llSeed <= 8; ++llSeed) {
        save(eGen, "random_" + std::to_string(llSeed), MfRandomScenario(eGen, llSeed, 12).Dump());
      }
      save(eGen, "random_long", MfRandomScenario(eGen, 99, 120).Dump());
      CMfScenario cut(eGen);
      cut.Add(stMfVersion{1, 2, 3, 4}).Add(stMfGt{77}).CutLastBlock(9);
      save(eGen, "cut_tail", cut.Dump());
      // Cut between two blocks: a dump with the header then lacks its end marker.
      save(eGen, "cut_between_blocks", CMfScenario(eGen).Add(stMfVersion{1, 2, 3, 4}).Add(stMfGt{77}).Dump());
      if (eGen != eMfGeneration::Default) {
        save(eGen, "headerless", CMfScenario(eGen, false).Add(stMfGt{5}).Marker().Dump());
        save(eGen, "header_only", CMfScenario(eGen).Dump());
      }
      // The stream writer is used from here on because these blocks are put together by hand,
      // including one whose stated length of -2 disagrees with its two bytes of data.
      CMfStreamWriter hostile(eGen);
      hostile.Block(24, 0, 0, "abcd").Raw(MfRawBlock(29, 0, 0, -2, "xy"));
      save(eGen, "negative_length", hostile.Dump());
      CMfStreamWriter wide(eGen);
      wide.Block(24, 0, 0, "abcd").Block(29, 0, 0, Bytes(513, '\x40')).Marker();
      save(eGen, "length_513", wide.Dump());
      CMfStreamWriter first25(eGen);
      first25.Block(25, 0, 0, "z").Block(24, 0, 0, "abcd").Marker();
      save(eGen, "area_25_first", first25.Dump());
    }
  }
  iFailed += WriteImageSeeds(sDir, iWritten);
  // With no failure the count is 134: 15 default seeds and 17 for each other generation make 49
  // per stream target, 98 for the two, and the images add 12 per generation, 36.
  std::printf("%d seed files written to %s\n", iWritten, sDir.c_str());
  if (iFailed != 0) std::fprintf(stderr, "mf_synth: %d seed files not written\n", iFailed);
  return iFailed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  eMfGeneration eGen = eMfGeneration::Default;
  uint64_t llSeed = 1;
  // -1 means that --blocks was not given, which keeps --blocks 0 a valid request.
  int iBlocks = -1;
  bool bMaximal = false;
  std::string sOut, sSeeds;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") {
      std::fputs(kUsage, stdout);
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (a == "--version") {
      std::printf("mf_synth (norvane) %s\n", norvane::kVersionText);
      return 0;
    }
    if (a == "--maximal") {
      bMaximal = true;
      continue;
    }
    // Unknown names are refused before a value is looked for, so a mistyped last option is
    // reported as unknown and not as lacking a value.
    if (a != "--gen" && a != "--seed" && a != "--blocks" && a != "--out" && a != "--seeds") {
      return Usage("unknown argument " + a);
    }
    // Refusing an empty value lets an empty sOut or sSeeds mean "not given" after the loop.
    if (i + 1 >= argc || argv[i + 1][0] == '\0') return Usage(a + " needs a value");
    const char* v = argv[++i];
    uint64_t llValue = 0;
    if (a == "--gen") {
      if (std::strcmp(v, "default") == 0) {
        eGen = eMfGeneration::Default;
      } else if (std::strcmp(v, "3") == 0) {
        eGen = eMfGeneration::Gen3;
      } else if (std::strcmp(v, "4") == 0) {
        eGen = eMfGeneration::Gen4;
      } else {
        return Usage(std::string("unknown generation ") + v);
      }
    } else if (a == "--seed") {
      if (!bUnsigned(v, UINT64_MAX, llSeed)) return Usage("--seed needs a number");
    } else if (a == "--blocks") {
      // The limit also keeps the conversion to int below within range.
      if (!bUnsigned(v, 1000000, llValue)) return Usage("--blocks needs a number from 0 to 1000000");
      iBlocks = static_cast<int>(llValue);
    } else if (a == "--out") {
      sOut = v;
    } else {
      sSeeds = v;
    }
  }
  // --seeds takes precedence: --out, --maximal, --blocks, --gen and --seed are still checked while
  // parsing but have no effect on the seeds.
  if (!sSeeds.empty()) return WriteSeeds(sSeeds);
  if (sOut.empty()) return Usage("--out or --seeds is required");
  // Equal sides mean both or neither were given: --maximal with --blocks 5 compares true with
  // true, and a bare --out compares false with false.
  if (bMaximal == (iBlocks >= 0)) return Usage("either --maximal or --blocks");
  const CMfScenario s = bMaximal ? MfMaximalScenario(eGen) : MfRandomScenario(eGen, llSeed, iBlocks);
  // WriteFile has already printed the reason.
  if (!WriteFile(sOut, s.Dump())) return 1;
  std::printf("%zu blocks, %zu bytes written to %s\n", s.Ledger().size(), s.Dump().size(),
              sOut.c_str());
  return 0;
}
