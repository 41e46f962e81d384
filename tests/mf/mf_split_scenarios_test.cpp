// The splitters of the three generations on the dump builder's scenarios: every record file a
// split leaves is compared byte for byte with the files the builder computes from its ledger.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "mf/mf_splitter.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"
#include "support/mf_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using BGen = test::eMfGeneration;

const char* GenName(BGen eGen) {
  return eGen == BGen::Default ? "default" : eGen == BGen::Gen3 ? "generation 3" : "generation 4";
}

// Where two record files first differ, by record and offset within the record.
std::string FirstDifference(const std::string& sName, const Bytes& got, const Bytes& want,
                            size_t nRecord) {
  // An empty text means equal. The callers compare against it, so a failure prints the place of
  // the first difference instead of two long byte strings.
  if (got == want) return "";
  const size_t n = std::min(got.size(), want.size());
  size_t i = 0;
  while (i < n && got[i] == want[i]) ++i;
  char sz[200];
  // The shorter file matches the start of the longer one, so only the sizes differ and there is no
  // byte to show.
  if (i == n) {
    std::snprintf(sz, sizeof sz, "%s: %zu bytes, %zu expected", sName.c_str(), got.size(),
                  want.size());
  } else {
    // With records of 10 bytes, a difference at byte 25 is reported as record 2, byte 5. A record
    // size of 0 gives the plain offset and avoids a division by zero. The casts keep a negative
    // char from printing as FFFFFFxx.
    std::snprintf(sz, sizeof sz, "%s: record %zu byte %zu is 0x%02X, 0x%02X expected",
                  sName.c_str(), nRecord ? i / nRecord : 0, nRecord ? i % nRecord : i,
                  static_cast<uint8_t>(got[i]), static_cast<uint8_t>(want[i]));
  }
  return sz;
}

// Every scenario ends up in Compare, either as a record stream or as a chip image. The expected
// bytes come from the builder's ledger, so the splitter is never checked against its own output.
class MfSplitScenarioTest : public ::testing::Test {
 protected:
  MfSplitScenarioTest() : m_scope(&m_fs) { m_fs.MakeFolders(m_fs.Root() + "/mf"); }

  // Splits the scenario's dump and checks the result, the outcome and every record file.
  void SplitAndCompare(const CMfScenario& s, const std::string& sWhat,
                       const std::string& sFolder = "\\mf\\") {
    // The cut is asked first, so a dump that is both cut and without a marker is expected as a
    // damaged tail.
    const eMfSplitOutcome eOutcome = s.CutShort()       ? eMfSplitOutcome::DamagedTail
                                     : s.EndsUnmarked() ? eMfSplitOutcome::NoEndMarker
                                                        : eMfSplitOutcome::Whole;
    Compare(s.Generation(), s.Dump(), s.ExpectedFiles(), eOutcome, s.ReadEnd(), false, sWhat,
            sFolder);
  }
  // The same records as a chip image of each form: full and compact, no entry escaped, every
  // third, every one.
  void SplitImagesAndCompare(const CMfScenario& s, const std::string& sWhat) {
    for (bool bCompact : {false, true}) {
      for (int iEscape : {0, 3, 1}) {
        // Two forms with three escape settings make six images per scenario. The third option is
        // set only where every entry is escaped.
        const CMfImage image(s, stMfImageOptions{bCompact, iEscape, iEscape == 1});
        // An image is expected whole even when the scenario was cut or has no marker, and its
        // files come from the image, not from the scenario. The read end of 0 isn't looked at for
        // this outcome.
        Compare(s.Generation(), image.Image(), image.ExpectedFiles(), eMfSplitOutcome::Whole, 0, true,
                sWhat + (bCompact ? ", compact image" : ", full image") + ", escaping " +
                    std::to_string(iEscape),
                "\\mf\\");
      }
    }
  }

  void Compare(BGen eGen, const Bytes& dump, const std::map<std::string, Bytes>& expected,
               eMfSplitOutcome eOutcome, size_t nReadEnd, bool bImage, const std::string& sWhat,
               const std::string& sFolder) {
    SCOPED_TRACE(sWhat + ", " + GenName(eGen));
    // Clears what the previous scenario left. An old record file could otherwise pass for one that
    // this split failed to write.
    for (const std::string& sName : m_fs.Files(m_fs.Root() + "/mf")) {
      m_fs.DeleteFile(m_fs.Root() + "/mf/" + sName);
    }
    m_fs.Write(m_fs.Root() + "/mf/dump.bin", dump);
    CMfSplitter split;
    CMfSplitter3 split3;
    CMfSplitter4 split4;
    // The casts give the conditional's branches a common base type, so that the reference binds to
    // one of the three locals instead of to a copy.
    CMfSplitterBase& splitter = eGen == BGen::Default ? static_cast<CMfSplitterBase&>(split)
                                : eGen == BGen::Gen3  ? static_cast<CMfSplitterBase&>(split3)
                                                      : static_cast<CMfSplitterBase&>(split4);
    // A damaged or unmarked dump also returns 0; the difference lies in the outcome checked below.
    ASSERT_EQ(splitter.iSplit("\\mf\\dump.bin", sFolder), 0);
    EXPECT_EQ(splitter.WasImage(), bImage);
    // A dump cut inside a block or between two ends where its whole blocks end.
    EXPECT_EQ(splitter.Outcome(), eOutcome);
    if (eOutcome == eMfSplitOutcome::DamagedTail) {
      EXPECT_EQ(splitter.DamagedOffset(), static_cast<int64_t>(nReadEnd));
    }
    if (eOutcome == eMfSplitOutcome::NoEndMarker) {
      // Without a marker the whole dump was read, so the offset is its size.
      EXPECT_EQ(splitter.DamagedOffset(), static_cast<int64_t>(dump.size()));
    }
    std::vector<std::string> names;
    for (const auto& [sName, bytes] : expected) names.push_back(sName);
    // The dump lies among the record files and must survive the split. Comparing the full list of
    // names also catches files that shouldn't be there.
    names.push_back("dump.bin");
    std::sort(names.begin(), names.end());
    std::vector<std::string> present = m_fs.Files(m_fs.Root() + "/mf");
    std::sort(present.begin(), present.end());
    EXPECT_EQ(present, names);
    for (int i = 0; i < MfRecordFiles(eGen); ++i) {
      const std::string sName = MfRecordFileName(i);
      EXPECT_EQ(FirstDifference(sName, m_fs.Read(m_fs.Root() + "/mf/" + sName), expected.at(sName),
                                MfRecordSize(eGen, i)),
                "");
    }
  }

  // Declared before m_scope, which takes its address and must be destroyed first.
  CFakeFs m_fs;
  CScopedEnv m_scope;
};

constexpr BGen kGenerations[] = {BGen::Default, BGen::Gen3, BGen::Gen4};

stMfReduction SmallReduction(uint32_t uCrz, uint32_t uCoo) {
  stMfReduction r;
  r.uCrz = uCrz;
  // A counted number of one byte has six value bits, so it holds up to 63; CRZ 64 needs the second
  // byte.
  r.iCrzWidth = uCrz < 64 ? 1 : 2;
  r.uCoo = uCoo;
  r.iCooWidth = 3;
  r.uCro = 2;
  r.llGross = 150000;
  // The two rates, 90000 and 60000, add up to the gross of 150000.
  r.rates = {stMfRate{'T', false, 1800, 90000, 0}, stMfRate{'S', true, 500, 60000, 4}};
  // Bits 0 and 9 are set, which match the two totals filled in below, 0 and 9.
  r.uMask = 0x0201;
  r.totals[0] = 111;
  r.totals[9] = 222;
  return r;
}

stMfUser SmallUser(BGen eGen, const std::string& sCnpj) {
  stMfUser u;
  u.sCnpj = sCnpj;
  u.sIe = "111.222.333";
  u.sIm = "IM-9";
  u.gtWord = "0123456789";
  u.ucDecimals = 0x23;
  u.ucFlag = 0xFE;
  if (eGen == BGen::Gen4) {
    u.sText4 = "AB";
    u.sText5 = "XYZW";  // one character more than its field holds
    u.ucExtra = 7;
  }
  return u;
}

// One block of every area the builder knows, with the generation's payloads.
void EveryArea(CMfScenario& s) {
  const BGen eGen = s.Generation();
  stMfIdentification id;
  id.fixed = Bytes(119, '\x5A');
  id.sSerial = "BE050875600000012345";
  id.ucAdditional = 2;
  id.sModel = "MODELO";
  id.sType = "ECF-IF";
  id.sBrand = "MARCA";
  stMfRestart restart{false, 1, 1, 513};
  // Only generation 4 has the COO, CRZ and type of a restart. The COO of 70000 doesn't fit in 16
  // bits, so a field read too narrow would show.
  if (eGen == BGen::Gen4) {
    restart.uCoo = 70000;
    restart.uCrz = 12;
    restart.cType = 'F';
  }
  stMfRestart technical = restart;
  technical.bTechnical = true;
  // Outside generation 4 the copy is replaced by a restart with other values, so its record can't
  // be mistaken for that of the first one.
  if (eGen != BGen::Gen4) technical = stMfRestart{true, 1, 0, 9};
  // The times run from 100 to 115, one per block, so a record that ends up in the wrong file or
  // order can be recognised by its time.
  s.Add(id, 9100, 100)
      .Add(stMfVersion{1, 1, 2, 3}, 9100, 101)
      .Add(stMfTapeInUse{7, 1, 10, 20, "12345678000199"}, 9100, 102)
      .Add(restart, 9100, 103)
      .Add(SmallUser(eGen, "12345678000199"), 9100, 104)
      .Add(SmallReduction(1, 250), 9101, 105)
      .Add(stMfGt{9876543210}, 9101, 106)
      .Add(stMfCurrency{1, "R$"}, 9101, 107)
      .Add(stMfTapeIdentification{"MFD123", 0x80}, 9101, 108)
      .Add(stMfArea33{300, 2, 0, 0}, 9101, 109)
      .Add(stMfDecimals{0xFF}, 9101, 110)
      .Add(stMfMunicipal{"MUNICIPAL-0001"}, 9101, 111)
      .Add(stMfReplaceAttempt{0x81, 77}, 9101, 112)
      .Add(technical, 9101, 113)
      .Add(stMfCounters{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, "1234567890123456789012"}, 9101, 114)
      .Add(stMfOther{25, "abc"}, 9101, 115);
}

// The scenario is made anew by a function of the generation, because block layouts and limits
// differ and a ready-made scenario belongs to one generation.
struct stScenarioCase {
  const char* szWhat;
  std::function<CMfScenario(BGen)> make;
};

const std::vector<stScenarioCase>& Cases() {
  // Built on the first call and kept, so the reference returned stays valid for all tests.
  static const std::vector<stScenarioCase> kCases = {
      {"header and marker only", [](BGen e) { return CMfScenario(e).Marker(); }},
      {"every area, no marker",
       [](BGen e) {
         CMfScenario s(e);
         EveryArea(s);
         return s;
       }},
      {"every area, marker, garbage after it",
       [](BGen e) {
         CMfScenario s(e);
         EveryArea(s);
         // The garbage begins like the head of an area 23 block (0x17), which a splitter reading
         // past the marker would try to take. The length of 11 keeps the three NULs in the text.
         return s.Marker().Raw(std::string_view("\x17\0\0\0garbage", 11));
       }},
      {"last block cut short",
       [](BGen e) {
         CMfScenario s(e);
         return s.Add(stMfVersion{1, 2, 3, 4}).Add(SmallReduction(3, 40)).CutLastBlock(20);
       }},
      {"last block cut inside its head",
       [](BGen e) {
         CMfScenario s(e);
         return s.Add(stMfGt{5}).Add(stMfGt{6}).CutLastBlock(13);
       }},
      {"blocks of length 0 in every area",
       [](BGen e) {
         CMfScenario s(e);
         s.Add(stMfCooLimit{MfLe(5000, 2)});
         // The lambda returns a copy of the ledger, since its own scenario is gone when it
         // returns. The loop then adds an empty block for each area that EveryArea uses.
         for (const stMfLedgerEntry& entry : [&] {
                CMfScenario all(e);
                EveryArea(all);
                return all.Ledger();
              }()) {
           s.AddEmpty(entry.record, 1, 2);
         }
         return s.Add(SmallReduction(3, 40)).Marker();
       }},
      {"area 36 between two reductions",
       [](BGen e) {
         // The first reduction reads its COO as a counted number, the second (CRZ 20, now at
         // the limit) as three whole bytes, top bits included.
         stMfReduction whole = SmallReduction(20, 0xFFFFFF);
         CMfScenario s(e);
         // The limit is compared with the CRZ: from 20 on the COO is three plain bytes, and 19
         // still uses the counted form. That form has 22 value bits, hence 0x3FFFFF as its largest
         // COO against 0xFFFFFF for the plain one.
         return s.Add(SmallReduction(20, 0x3FFFFF))
             .Add(stMfCooLimit{MfLe(20, 1)})
             .Add(whole)
             .Add(SmallReduction(19, 0x3FFFFF))
             .Marker();
       }},
      {"area 36 of 0 bytes: every COO after it whole",
       [](BGen e) {
         CMfScenario s(e);
         // An empty payload makes the limit 0, so even CRZ 0 has reached it. The same CRZ before
         // the block still reads as counted: having no limit isn't the same as a limit of 0.
         return s.Add(SmallReduction(0, 0x3FFFFF)).Add(stMfCooLimit{}).Add(SmallReduction(0, 0xC0FFEE))
             .Marker();
       }},
      {"area 36 of 9 bytes: its first four",
       [](BGen e) {
         CMfScenario s(e);
         // The limit is 30 from the first four bytes and the five FF bytes don't count. CRZ 29
         // lies just below it and CRZ 30 just at it.
         return s.Add(stMfCooLimit{MfLe(30, 4) + Bytes(5, '\xFF')}).Add(SmallReduction(29, 0x3FFFFF))
             .Add(SmallReduction(30, 0xABCDEF)).Marker();
       }},
      {"the other generation's marker is an area",
       [](BGen e) {
         CMfScenario s(e);
         // Stored low byte first, the two numbers spell the texts named here. Each generation must
         // treat the other's marker as an unknown area, and the GT block after it proves that
         // reading went on.
         const uint32_t uOther = e == BGen::Gen4 ? 0x4D4D4F4B : 0x666E493C;  // "KOMM", "<Inf"
         return s.Add(stMfVersion{1, 2, 3, 4}).Add(stMfOther{uOther, "xyz"}).Add(stMfGt{7}).Marker();
       }},
      {"reductions: k = 0, a full mask, more rates than stored, widths 0",
       [](BGen e) {
         const bool b4 = e == BGen::Gen4;
         stMfReduction none;  // k = 0, mask 0, a CRO of width 0
         none.uCrz = 5;
         none.iCroWidth = 0;
         // The record keeps 234567 of it.
         none.uCoo = 1234567;  // stored modulo 1,000,000
         none.iCooWidth = b4 ? 0 : 3;
         stMfReduction full = SmallReduction(9, 77);
         full.bFlag = true;
         // The mask has 32 bits in generation 4 and 16 in the others. All 32 totals are filled
         // either way, and the mask decides how many of them the block carries.
         full.uMask = b4 ? 0xFFFFFFFF : 0xFFFF;
         for (int i = 0; i < 32; ++i) full.totals[i] = 1000 + i;
         stMfReduction many = SmallReduction(10, 78);
         many.rates.clear();
         // More rates than a record stores, 94 in generation 4 and 23 in the others. The total
         // after them checks that the splitter still steps over the surplus and finds the rest of
         // the payload.
         for (int i = 0; i < (b4 ? 94 : 23); ++i) {
           many.rates.push_back(stMfRate{static_cast<uint8_t>(i), i % 2 == 1, 100 + i,
                                         static_cast<uint64_t>(i) * 1000, 0});
         }
         many.uMask = 0x8000;
         many.totals[15] = 4242;
         stMfReduction wide = SmallReduction(0, 0x3FFFFF);
         wide.iCrzWidth = 0;  // three bytes in generation 4 for all but the CRZ
         wide.iCooWidth = wide.iCroWidth = 0;
         // Outside generation 4 a width of 0 takes no bytes and reads as 0, so 0 is the only value
         // that can be expected there. Generation 4 reads three bytes and can carry a real number.
         wide.uCoo = b4 ? 0x3ABCDE : 0;
         wide.uCro = b4 ? 0x012345 : 0;
         wide.numbers = {0x3FFFFF, 1, 2, 3, 4, 5};
         wide.numberWidths = {0, 0, 1, 2, 3, 0};
         wide.uMovementDay = 9123;
         wide.uPresence = 0xFA5A;
         CMfScenario s(e);
         return s.Add(none).Add(full).Add(many).Add(wide).Marker();
       }},
      {"area-26 count reset by area 28, area-27 count in the users",
       [](BGen e) {
         CMfScenario s(e);
         // Two area-26 blocks come before the first user, one between the users and two after the
         // second. The first reduction thus follows a reset directly, while the second has two
         // blocks counted since the last reset.
         s.Add(stMfTapeInUse{1, 0, 0, 0, "A"})
             .Add(stMfRestart{})
             .Add(stMfTapeInUse{2, 0, 0, 0, "B"})
             .Add(SmallUser(e, "FIRST"))
             .Add(SmallReduction(1, 10))
             .Add(stMfRestart{})
             .Add(stMfRestart{})
             .Add(stMfTapeInUse{3, 0, 0, 0, "C"})
             .Add(SmallUser(e, "SECOND"))
             .Add(stMfTapeInUse{4, 0, 0, 0, "D"})
             .Add(stMfTapeInUse{5, 0, 0, 0, "E"})
             .Add(SmallReduction(2, 11));
         return s.Marker();
       }},
      {"no users: the count takes every area-26 block",
       [](BGen e) {
         CMfScenario s(e);
         return s.Add(stMfTapeInUse{}).Add(stMfTapeInUse{}).Add(stMfTapeInUse{}).Marker();
       }},
      {"days above 65,535 keep their low 16 bits",
       [](BGen e) {
         CMfScenario s(e);
         // 0x12345 becomes 0x2345 and 65536 becomes 0. The time keeps all 32 bits, tried with its
         // largest value.
         return s.Add(stMfGt{1}, 0x12345, 0xFFFFFFFF).Add(stMfVersion{}, 65536, 0).Marker();
       }},
  };
  return kCases;
}

TEST_F(MfSplitScenarioTest, EveryGenerationSplitsTheBuildersScenariosByteForByte) {
  for (BGen eGen : kGenerations) {
    for (const stScenarioCase& c : Cases()) SplitAndCompare(c.make(eGen), c.szWhat);
  }
}

TEST_F(MfSplitScenarioTest, EveryGenerationSplitsTheScenariosAsImagesByteForByte) {
  for (BGen eGen : kGenerations) {
    for (const stScenarioCase& c : Cases()) SplitImagesAndCompare(c.make(eGen), c.szWhat);
    // The seed is part of the trace text, so a failing scenario can be made again from its number.
    for (uint64_t llSeed = 1; llSeed <= 10; ++llSeed) {
      SplitImagesAndCompare(MfRandomScenario(eGen, llSeed, 60), "seed " + std::to_string(llSeed));
    }
  }
}

TEST_F(MfSplitScenarioTest, HeaderlessDumpsReadFromTheFirstByte) {
  // The default form is left out because it has no header to omit.
  for (BGen eGen : {BGen::Gen3, BGen::Gen4}) {
    CMfScenario s(eGen, false);
    EveryArea(s);
    SplitAndCompare(s.Marker(), "headerless");
  }
  // Generation 4's "<Inf" ends a headerless dump too; nothing after it is read.
  CMfScenario s(BGen::Gen4, false);
  // The version block after the marker would leave a record if it were read, so the comparison of
  // the files shows that reading stopped.
  SplitAndCompare(s.Add(SmallReduction(4, 5)).Marker().Raw(MfBlock(24, 0, 0, "abcd")),
                  "headerless, \"<Inf\"");
}

TEST_F(MfSplitScenarioTest, FolderAndAFileInItGiveTheSameFiles) {
  CMfScenario s(BGen::Default);
  EveryArea(s);
  // The second argument may name a folder or a file in it; just the folder part decides where the
  // record files go.
  SplitAndCompare(s, "folder", "\\mf\\");
  SplitAndCompare(s, "file in the folder", "\\mf\\dump.bin");
}

TEST_F(MfSplitScenarioTest, MaximalScenarioOfEachGeneration) {
  for (BGen eGen : kGenerations) {
    const CMfScenario s = MfMaximalScenario(eGen);
    // Guards the scenario itself: if the builder made fewer blocks, the test would still pass but
    // no longer try the size it is meant for.
    ASSERT_EQ(s.Ledger().size(), 4000u);
    SplitAndCompare(s, "maximal");
  }
}

TEST_F(MfSplitScenarioTest, RandomScenariosOfEachGeneration) {
  for (BGen eGen : kGenerations) {
    // Forty seeds per generation, with the seed in the trace so that a failure can be repeated.
    for (uint64_t llSeed = 1; llSeed <= 40; ++llSeed) {
      SplitAndCompare(MfRandomScenario(eGen, llSeed, 60), "seed " + std::to_string(llSeed));
    }
  }
}

}  // namespace
}  // namespace norvane::test
