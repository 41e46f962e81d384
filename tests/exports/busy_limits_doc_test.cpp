// The entry of KORVA_Serial_Configura_Comm_Timeout lists, limit by limit, the commands the link
// counts busy frames for: every code of its list is the link's and no other code is.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "exports/export_docs_rows.h"
#include "link/frame_protocol.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The four-digit hexadecimal command codes a text names.
std::set<uint16_t> CommandCodes(const std::string& sText) {
  std::set<uint16_t> codes;
  static const std::regex kCode("\\b([0-9A-F]{4})\\b");
  for (std::sregex_iterator it(sText.begin(), sText.end(), kCode), end; it != end; ++it) {
    codes.insert(static_cast<uint16_t>(std::stoul((*it)[1].str(), nullptr, 16)));
  }
  return codes;
}

TEST(BusyLimitsDoc, TheLimitsEntryNamesEveryCommandOfEachLimitAndNoOther) {
  std::map<std::string, std::string> params;
  for (const stFamilyDoc* pDoc : FamilyDocs()) {
    if (std::string(pDoc->szName) != "KORVA_Serial_Configura_Comm_Timeout") continue;
    for (const stParamDoc& param : pDoc->params) params[param.szName] = param.szText;
  }
  ASSERT_EQ(params.size(), 5u);
  // The fourth limit's text goes on to name commands no limit governs, after its own.
  const std::string sLimit4 = params["iLimit4"];
  const size_t nOthers = sLimit4.find("A command none of the four governs");
  ASSERT_NE(nOthers, std::string::npos) << sLimit4;
  const std::set<uint16_t> documented[4] = {
      {},  // the first limit stands in for another once: it has no commands of its own
      CommandCodes(params["iLimit2"]),
      CommandCodes(params["iLimit3"]),
      CommandCodes(sLimit4.substr(0, nOthers)),
  };
  std::set<uint16_t> linked[4];
  for (uint32_t dwCode = 0; dwCode <= 0xFFFF; ++dwCode) {
    const int iIndex =
        BusyLimitIndex(static_cast<uint8_t>(dwCode >> 8), static_cast<uint8_t>(dwCode));
    if (iIndex >= 0) linked[iIndex].insert(static_cast<uint16_t>(dwCode));
  }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("limit " + std::to_string(i + 1));
    EXPECT_EQ(documented[i], linked[i]);
  }
  // The commands named as governed by none are indeed outside the table.
  const std::set<uint16_t> ungoverned = CommandCodes(sLimit4.substr(nOthers));
  EXPECT_EQ(ungoverned, (std::set<uint16_t>{0x0402, 0x0542, 0x0550, 0x0551, 0x0707, 0x0708,
                                            0x0501, 0x0805, 0x0801}));
  for (uint16_t wCode : ungoverned) {
    EXPECT_EQ(BusyLimitIndex(static_cast<uint8_t>(wCode >> 8), static_cast<uint8_t>(wCode)), -1)
        << std::hex << wCode;
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
