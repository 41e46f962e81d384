#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "frame/param_validator.h"
#include "support/fake_env.h"
#include "support/forwarding_env.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

struct ValidatorCase {
  const char* szName;
  int iArg;
  const char* szText;  // null: a null pointer
  unsigned uFlags;
  int iResult;
  int iErrorCode;
  const char* szNormalised;  // what the operation sees afterwards (null: unchanged pointer)
};

TEST(ParamValidator, ChecksInFlagOrderAndNormalisesDatesAndTimes) {
  const ValidatorCase cases[] = {
      {"null with 0x01", 1, nullptr, 0x01, 1, 257, nullptr},
      {"null with 0x20", 1, nullptr, 0x20, 1, 1537, nullptr},
      {"empty with 0x20", 2, "", 0x20, 1, 6 * 256 + 2, nullptr},
      {"empty date allowed", 3, "", 0x08, 0, 0, nullptr},
      {"six-digit date grows", 3, "150398", 0x08, 0, 0, "15032098"},
      {"31 February 2098", 3, "310298", 0x08, 1, 515, nullptr},
      {"slashed date", 1, "29/02/2024", 0x03, 0, 0, "29022024"},
      {"29 February 2100", 1, "29022100", 0x02, 1, 513, nullptr},
      {"null date", 4, nullptr, 0x02, 1, 516, nullptr},
      {"time with colons", 2, "23:59:59", 0x04, 0, 0, "235959"},
      {"hour 24", 2, "240000", 0x04, 1, 3 * 256 + 2, nullptr},
      {"empty time allowed", 2, "", 0x10, 0, 0, nullptr},
      {"time already normal", 2, "120000", 0x10, 0, 0, nullptr},
      {"not null passes, then empty fails", 5, "", 0x21, 1, 6 * 256 + 5, nullptr},
  };
  for (const auto& c : cases) {
    CParamValidator validator;
    validator.Clear();
    const char* psz = c.szText;
    EXPECT_EQ(validator.iCheck(c.iArg, psz, 0, c.uFlags, 255), c.iResult) << c.szName;
    EXPECT_EQ(validator.iErrorCode(), c.iErrorCode) << c.szName;
    if (c.szNormalised) {
      EXPECT_STREQ(psz, c.szNormalised) << c.szName;
      EXPECT_NE(psz, c.szText) << c.szName << ": the caller's text must not be rewritten";
    } else {
      EXPECT_EQ(psz, c.szText) << c.szName;
    }
  }
}

TEST(ParamValidator, LongTextPassesBecauseTheMaximumIsNotTested) {
  CParamValidator validator;
  std::string sLong(300, 'a');
  const char* psz = sLong.c_str();
  EXPECT_EQ(validator.iCheck(1, psz, 0, 0x21, 255), 0);
}

TEST(ParamValidator, FileNameMustBeReadableOrCreatable) {
  test::CFakeEnv env;
  test::CScopedEnv scope(&env);
  test::WriteFileBytes(env.Host("\\exists.txt"), "x");
  test::WriteFileBytes(env.Host("\\blocker"), "a file where a folder should be");
  CParamValidator validator;
  const char* pszExisting = "\\exists.txt";
  EXPECT_EQ(validator.iCheck(1, pszExisting, 0, 0x40, 255), 0);
  const char* pszNew = "\\new.txt";
  EXPECT_EQ(validator.iCheck(1, pszNew, 0, 0x40, 255), 0);
  EXPECT_FALSE(env.Exists(env.Host("\\new.txt"))) << "the probe file is removed again";
  const char* pszBad = "\\blocker\\x.txt";
  EXPECT_EQ(validator.iCheck(2, pszBad, 0, 0x40, 255), 1);
  EXPECT_EQ(validator.iErrorCode(), 8 * 256 + 2);
  const char* pszEmpty = "";
  EXPECT_EQ(validator.iCheck(3, pszEmpty, 0, 0x40, 255), 1);
}

// Where the file cannot be read (a write-only output, say), the check opens it for appending
// and never removes it: an earlier output under that name stays byte for byte.
class CUnreadableEnv : public test::CForwardingEnv {
 public:
  CUnreadableEnv(CEnv& inner, std::string sUnreadable)
      : CForwardingEnv(inner), m_sUnreadable(std::move(sUnreadable)) {}
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode = 0644) override {
    if (sPath == m_sUnreadable && (iFlags & kOpenWrite) == 0) return nullptr;
    return CForwardingEnv::OpenFile(sPath, iFlags, uMode);
  }

 private:
  std::string m_sUnreadable;
};

TEST(ParamValidator, AnExistingFileTheCheckCannotReadStays) {
  test::CFakeEnv fake;
  CUnreadableEnv env(fake, fake.Host("\\earlier_CTP.txt"));
  test::CScopedEnv scope(&env);
  test::WriteFileBytes(fake.Host("\\earlier_CTP.txt"), "earlier output");
  CParamValidator validator;
  const char* psz = "\\earlier_CTP.txt";
  EXPECT_EQ(validator.iCheck(7, psz, 0, 0x40, 255), 0);
  EXPECT_EQ(test::ReadFileBytes(fake.Host("\\earlier_CTP.txt")), "earlier output");
}

}  // namespace
}  // namespace norvane
