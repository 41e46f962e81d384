#include "frame/clock_routines.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "support/fake_env.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

// Sets TZ for the scope of a test and puts the previous value back.
class CScopedTimeZone {
 public:
  explicit CScopedTimeZone(const char* szZone) {
    if (const char* szOld = getenv("TZ")) m_old = szOld;
    setenv("TZ", szZone, 1);
    tzset();
  }
  ~CScopedTimeZone() {
    if (m_old) {
      setenv("TZ", m_old->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> m_old;
};

constexpr const char* kUtc = "UTC0";
// Central Europe: daylight time from the last Sunday of March, 02:00, to the last Sunday of
// October, 03:00.
constexpr const char* kEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
// Brazil as it was in 2018: daylight time from midnight of the first Sunday of November, so the
// day began at 01:00.
constexpr const char* kBrazil = "<-03>3<-02>,M11.1.0/0,M2.3.0/0";

struct DriftCase {
  const char* szName;
  const char* szZone;
  const char* szDate;
  const char* szTime;
  const char* szReference;
  const char* szDateAfter;
  const char* szTimeAfter;
};

TEST(ClockDrift, MovesTheMomentByTheMarginOnlyOutsideTheWindow) {
  const DriftCase kCases[] = {
      {"reference 300 s later", kUtc, "01012024", "120000", "01012024120500", "01012024", "120005"},
      {"reference 296 s later", kUtc, "01012024", "120000", "01012024120456", "01012024", "120005"},
      {"reference 295 s later", kUtc, "01012024", "120000", "01012024120455", "01012024", "120000"},
      {"same moment", kUtc, "01012024", "120000", "01012024120000", "01012024", "120000"},
      {"moment 296 s later", kUtc, "01012024", "120456", "01012024120000", "01012024", "120451"},
      {"moment 295 s later", kUtc, "01012024", "120455", "01012024120000", "01012024", "120455"},
      {"across midnight", kUtc, "31122023", "235958", "01012024001000", "01012024", "000003"},
      {"back across midnight", kUtc, "01012024", "000002", "31122023235000", "31122023", "235957"},
  };
  for (const DriftCase& c : kCases) {
    CScopedTimeZone zone(c.szZone);
    char szDate[9], szTime[7];
    std::strcpy(szDate, c.szDate);
    std::strcpy(szTime, c.szTime);
    vCheckClockDrift(szDate, sizeof szDate, szTime, sizeof szTime, c.szReference, 5);
    EXPECT_STREQ(szDate, c.szDateAfter) << c.szName;
    EXPECT_STREQ(szTime, c.szTimeAfter) << c.szName;
  }
}

TEST(ClockDrift, ComparesTheTimeReallyElapsedAcrossADaylightSavingChange) {
  const DriftCase kCases[] = {
      // 01:59:50 winter time and 03:00:10 summer time are 20 s apart.
      {"spring, 20 s apart", kEurope, "31032024", "015950", "31032024030010", "31032024", "015950"},
      // 602 s apart: moved 5 s, into the skipped hour, which reads as summer time.
      {"spring, moved forward", kEurope, "31032024", "015958", "31032024031000", "31032024",
       "030003"},
      {"spring, moved back", kEurope, "31032024", "030002", "31032024014000", "31032024",
       "015957"},
      {"spring, summer time both", kEurope, "31032024", "031000", "31032024030000", "31032024",
       "030955"},
      // The repeated hour is read as winter time, the later of the two.
      {"autumn, repeated hour", kEurope, "27102024", "015958", "27102024020100", "27102024",
       "020003"},
      {"autumn, 20 s apart", kEurope, "27102024", "025950", "27102024030010", "27102024",
       "025950"},
      // Midnight skipped: 23:59:58 and 01:10:00 are 602 s apart; the new date is rewritten too.
      {"day began at 01:00", kBrazil, "03112018", "235958", "04112018011000", "04112018",
       "010003"},
      {"day began at 01:00, 20 s", kBrazil, "03112018", "235950", "04112018010010", "03112018",
       "235950"},
  };
  for (const DriftCase& c : kCases) {
    CScopedTimeZone zone(c.szZone);
    char szDate[9], szTime[7];
    std::strcpy(szDate, c.szDate);
    std::strcpy(szTime, c.szTime);
    vCheckClockDrift(szDate, sizeof szDate, szTime, sizeof szTime, c.szReference, 5);
    EXPECT_STREQ(szDate, c.szDateAfter) << c.szName;
    EXPECT_STREQ(szTime, c.szTimeAfter) << c.szName;
  }
}

TEST(ClockDrift, LeavesTextsThatAreNotValidMomentsAlone) {
  struct {
    const char* szDate;
    const char* szTime;
    const char* szReference;
  } const kCases[] = {
      {"0101202", "120000", "01012024130000"},
      {"01/01/24", "120000", "01012024130000"},
      {"30022024", "120000", "01032024130000"},
      {"01012024", "1200", "01012024130000"},
      {"01012024", "12:00:00", "01012024130000"},
      {"01012024", "240000", "01012024130000"},
      {"01012024", "120000", "0101202413000"},
      {"01012024", "120000", "010120241300000"},
      {"01012024", "120000", "0101202413000x"},
      {"01012024", "120000", "32012024130000"},
      {"01012024", "120000", ""},
  };
  CScopedTimeZone zone(kUtc);
  for (const auto& c : kCases) {
    char szDate[16], szTime[16];
    std::strcpy(szDate, c.szDate);
    std::strcpy(szTime, c.szTime);
    vCheckClockDrift(szDate, sizeof szDate, szTime, sizeof szTime, c.szReference, 5);
    EXPECT_STREQ(szDate, c.szDate) << c.szDate << " " << c.szTime << " " << c.szReference;
    EXPECT_STREQ(szTime, c.szTime) << c.szDate << " " << c.szTime << " " << c.szReference;
  }
  char szDate[9] = "01012024", szTime[7] = "120000";
  vCheckClockDrift(szDate, sizeof szDate, szTime, sizeof szTime, nullptr, 5);
  vCheckClockDrift(szDate, 8, szTime, sizeof szTime, "01012024130000", 5);  // no room for 9
  EXPECT_STREQ(szTime, "120000");
}

TEST(ClockDrift, ExtremeMarginsNeitherOverflowNorMoveAReadingInsideTheirWindow) {
  CScopedTimeZone zone(kUtc);
  for (int iMargin : {INT32_MIN, INT32_MIN + 1, INT32_MIN + 300, -2147483347}) {
    char szDate[9] = "01012024", szTime[7] = "120000";
    vCheckClockDrift(szDate, sizeof szDate, szTime, sizeof szTime, "01012024130000", iMargin);
    EXPECT_STREQ(szDate, "01012024") << iMargin;
    EXPECT_STREQ(szTime, "120000") << iMargin;
  }
  // The largest margin moves a reading an hour behind by that many seconds.
  char szDate[9] = "01012024", szTime[7] = "120000";
  vCheckClockDrift(szDate, sizeof szDate, szTime, sizeof szTime, "01012024130000", INT32_MAX);
  EXPECT_STREQ(szDate, "19012092");
  EXPECT_STREQ(szTime, "151407");
}

// A clock whose pauses come back early, as a real sleep may.
class CShortSleepEnv : public test::CFakeEnv {
 public:
  void SleepMs(uint32_t dwMs) override {
    ++m_iShortSleeps;
    Advance(dwMs < 7 ? dwMs : 7);
  }
  int m_iShortSleeps = 0;
};

TEST(WaitTicks, WaitsOnTheTickCounterAcrossItsWrap) {
  test::CFakeEnv env;
  test::CScopedEnv scoped(&env);
  env.SetTick(0xFFFFFF00u);
  vWaitTicks(2000);
  EXPECT_EQ(env.TickCount(), 0xFFFFFF00u + 2000u);
  EXPECT_EQ(env.SleptMs(), 2000);
  vWaitTicks(0);
  EXPECT_EQ(env.SleptMs(), 2000);

  CShortSleepEnv shortEnv;
  test::CScopedEnv scopedShort(&shortEnv);
  shortEnv.SetTick(0xFFFFFFFAu);
  vWaitTicks(500);
  EXPECT_EQ(shortEnv.TickCount(), 0xFFFFFFFAu + 500u);
  EXPECT_EQ(shortEnv.m_iShortSleeps, (500 + 6) / 7);
}

}  // namespace
}  // namespace norvane
