// Whole generation 4 days through the real file generator: the dump of two builder days and the
// check that every register file of every Ato COTEPE type and layout passes the checker.
#pragma once

#include <functional>
#include <string>

#include "mfd/mfd_files_fixture.h"
#include "support/mfd4_dump_builder.h"

namespace norvane::test {

class Mfd4FilesTest : public MfdFilesTest {
 protected:
  using WriteDay = std::function<void(CMfd4DumpBuilder&, int iDay)>;

  // The header, the identifications and the two days from kFilesDay; cTypeDigit '3': a dump
  // with text tables, whose reductions are the short form.
  static Bytes DaysDump(CMfd4DumpBuilder& b, char cTypeDigit, const WriteDay& dayOne, const WriteDay& dayTwo) {
    b.Header(cTypeDigit);
    b.EcfIdentification({kFilesDay, 100}).UserIdentification({kFilesDay, 110});
    dayOne(b, kFilesDay);
    dayTwo(b, kFilesDay + 1);
    if (cTypeDigit == '3') {
      b.EndErased().TextTables(b.ItemTexts(), {{1, "CURTO"}});
    } else {
      b.EndKO();
    }
    return b.Data();
  }

  // Types 2 and 3 from a dump without text tables, type 4 (reductions) from one with them, each
  // in both layouts: the run completes and every register file passes the checker; then also()
  // for what the caller checks of that type.
  void ExpectEveryTypeAndLayoutPasses(const WriteDay& dayOne, const WriteDay& dayTwo,
                                      const std::function<void(int32_t iType)>& also = {}) {
    for (int32_t iType : {2, 3, 4}) {
      CMfd4DumpBuilder b;
      const Bytes dump = DaysDump(b, iType == 4 ? '3' : '4', dayOne, dayTwo);
      for (int32_t bExtended : {0, 1}) {
        SCOPED_TRACE("type " + std::to_string(iType) + " layout " + std::to_string(bExtended));
        stFilesSelection selection;
        selection.iCotepeType = iType;
        selection.bExtended = bExtended;
        ASSERT_EQ(Run(4, dump, selection), 0);
        EXPECT_EQ(m_status.eResult, eMfdRunResult::kCompleted);
        EXPECT_EQ(m_iCloseAnswer, 0);
        for (Out::eOutput o : {Out::kOutCotepe, Out::kOutPaf, Out::kOutXml, Out::kOutSintegra, Out::kOutSped}) {
          SCOPED_TRACE(o);
          Check(o);
        }
        EXPECT_FALSE(Read(Out::kOutMirror).empty());
        if (also) also(iType);
      }
    }
  }
};

}  // namespace norvane::test
