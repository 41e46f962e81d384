// Power cuts over a whole recorded day: a cut at any change of the file layer that a
// recording call causes, in each way a disk can be found after it, leaves at the next load a
// journal as it was after the last call that finished or as it is after the call that was
// running, tagged and consistent; and the day recorded on from there is the day recorded
// without the cut, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "journal/fiscal_journal.h"
#include "journal/journal_day_script.h"
#include "journal/journal_test_support.h"
#include "support/journal_day_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr uint32_t kRandomSeeds = 2;

struct stVariant {
  ePowerCut eCut;
  uint32_t dwSeed;
  const char* szName;
};

std::vector<stVariant> Variants() {
  std::vector<stVariant> variants = {{ePowerCut::kTornLastWrite, 1, "torn last write"},
                                     {ePowerCut::kSyncedOnly, 1, "synced only"}};
  for (uint32_t dwSeed = 1; dwSeed <= kRandomSeeds; ++dwSeed) {
    variants.push_back({ePowerCut::kRandomUnsynced, dwSeed, "random part of the unsynced"});
  }
  return variants;
}

class JournalRecordingPowerCut : public ::testing::Test {
 protected:
  void SetUp() override {
    AddFiscalDay(m_day);
    m_day.Record();
  }

  const std::string& JournalBefore(size_t nCall) const {
    return nCall == 0 ? m_day.JournalAtStart() : m_day.JournalAfter(nCall - 1);
  }

  // Runs call n from its start on a journal object pointed afresh, with the power cut after
  // its k-th change, then restarts the disk.
  void CutInside(size_t nCall, int64_t llChange, const stVariant& variant) {
    m_disk.fs.Restore(m_day.StateBefore(nCall));
    m_disk.fs.CutPowerAfter(m_day.EventsBefore(nCall) + llChange);
    {
      CFiscalJournal journal;
      m_day.Point(journal);
      m_day.Call(nCall)(journal);
    }
    ASSERT_TRUE(m_disk.fs.PowerIsCut());
    m_disk.fs.Restart(variant.eCut, variant.dwSeed);
  }

  std::string Trace(size_t nCall, int64_t llChange, const stVariant& variant) const {
    const std::string sTrace = m_disk.fs.EventTrace();
    const std::string sEvent = std::to_string(m_day.EventsBefore(nCall) + llChange) + ": ";
    const size_t nLine = sTrace.find(sEvent);
    const std::string sWhat =
        nLine == std::string::npos ? "?" : sTrace.substr(nLine, sTrace.find('\n', nLine) - nLine);
    return "call \"" + m_day.Name(nCall) + "\", cut after " + sWhat + ", " + variant.szName +
           ", seed " + std::to_string(variant.dwSeed);
  }

  // The journal as the next load finds it: before or after the call, valid, consistent,
  // nothing temporary left. Returns whether the call is in it.
  bool bCheckFoundWhole(size_t nCall) {
    CFiscalJournal reopened;
    m_day.Point(reopened);
    const std::string sJournal = m_disk.Journal();
    const bool bAfter = sJournal == m_day.JournalAfter(nCall);
    EXPECT_TRUE(bAfter || sJournal == JournalBefore(nCall)) << sJournal.size();
    EXPECT_EQ(reopened.iValid, 1);
    EXPECT_EQ(HeaderOf(sJournal).iInconsistent, 0);
    EXPECT_FALSE(m_disk.bTransactionPending());
    for (const char* szLeft : {"temp_ctp.dat.tmp", "temp_jornal_info.dat.tmp"}) {
      EXPECT_FALSE(m_disk.fs.Exists(m_disk.InTemp(szLeft))) << szLeft;
    }
    return bAfter;
  }

  CJournalDisk m_disk;
  CMemoDigest m_digest;
  CJournalDayBuilder m_day{m_disk.fs, m_disk.InTemp("temp_ctp.dat"), [this](CFiscalJournal& j) {
                             j.SetDigest(&m_digest);
                             CJournalDisk::Point(j);
                           }};
};

TEST_F(JournalRecordingPowerCut, ACallRunFromItsStartOnANewObjectDoesWhatItDidInTheDay) {
  for (size_t n = 0; n < m_day.Calls(); ++n) {
    SCOPED_TRACE(m_day.Name(n));
    m_disk.fs.Restore(m_day.StateBefore(n));
    {
      CFiscalJournal journal;
      m_day.Point(journal);
      m_day.Call(n)(journal);
    }
    EXPECT_EQ(m_disk.fs.Events() - m_day.EventsBefore(n), m_day.EventsOf(n));
    EXPECT_TRUE(m_disk.Journal() == m_day.JournalAfter(n));
  }
}

TEST_F(JournalRecordingPowerCut, ACutAtAnyChangeLeavesTheJournalBeforeOrAfterItsCall) {
  int64_t llCuts = 0;
  for (size_t n = 0; n < m_day.Calls(); ++n) {
    for (int64_t k = 1; k <= m_day.EventsOf(n); ++k) {
      for (const stVariant& variant : Variants()) {
        CutInside(n, k, variant);
        SCOPED_TRACE(Trace(n, k, variant));
        bCheckFoundWhole(n);
        ++llCuts;
        if (HasFailure()) return;
      }
    }
  }
  // Every call that changes the journal was cut into at each of its changes.
  EXPECT_GT(llCuts, 40 * 8);
}

TEST_F(JournalRecordingPowerCut, TheDayRecordedOnAfterACutIsTheDayWithoutIt) {
  for (size_t n = 0; n < m_day.Calls(); ++n) {
    if (m_day.EventsOf(n) == 0) continue;
    const stVariant variant{ePowerCut::kRandomUnsynced, static_cast<uint32_t>(n + 1),
                            "random part of the unsynced"};
    const int64_t llMiddle = (m_day.EventsOf(n) + 1) / 2;
    CutInside(n, llMiddle, variant);
    SCOPED_TRACE(Trace(n, llMiddle, variant));
    const size_t nFirstMissing = bCheckFoundWhole(n) ? n + 1 : n;
    m_day.Finish(nFirstMissing);
    EXPECT_TRUE(m_disk.Journal() == m_day.FinalJournal());
    CFiscalJournal reopened;
    m_day.Point(reopened);
    EXPECT_EQ(reopened.iValid, 1);
    EXPECT_TRUE(m_disk.TagHolds());
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace norvane::test
