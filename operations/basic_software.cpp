// The basic-software version, date and time, read from the basic-software section of a
// fiscal-memory reading once per load.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "frame/norvane_app.h"
#include "link/classic_records.h"
#include "operations/operation_support.h"

namespace norvane {

namespace {

// The section's title as the printer sends it, in its code page 850 ("\xB5" is "Á").
constexpr std::string_view kBasicSoftwareTitle = "SOFTWARE B\xB5SICO";
// A printer that keeps announcing blocks cannot hold the reading forever.
constexpr int kMaxBlocks = 4096;

std::string Join(std::initializer_list<std::string_view> pieces) {
  std::string s;
  for (std::string_view piece : pieces) s.append(piece);
  return s;
}

}  // namespace

int CNorvaneApp::iReadSoftwareVersionFromMF(char* szVersion, char* szDate, char* szTime) {
  auto pReply = std::make_unique<stMemoryReadingReply>();
  stTextParams first = SelectorAndTexts(4, {"1", "1"});
  if (iRunJudged(*this, 3, 3, first, *pReply, eResultPolicy::kFailureIsOne) != 0) return 1;
  for (int iBlock = 0; iBlock < kMaxBlocks; ++iBlock) {
    std::string_view text = SlotText(pReply->szText);
    // The section is looked for before the more-blocks flag: the last block may hold it.
    if (text.find(kBasicSoftwareTitle) != std::string_view::npos) {
      size_t n = text.size();
      if (n >= 2 && text[n - 2] == 'V') --n;
      if (n < 29) return 1;
      std::string sVersion(Piece(text, n - 29, 8));
      std::string sDate = Join({Piece(text, n - 20, 2), Piece(text, n - 17, 2), Piece(text, n - 14, 4)});
      std::string sTime = Join({Piece(text, n - 9, 2), Piece(text, n - 6, 2), Piece(text, n - 3, 2)});
      std::snprintf(szVersion, 9, "%s", sVersion.c_str());
      std::snprintf(szDate, 9, "%s", sDate.c_str());
      std::snprintf(szTime, 7, "%s", sTime.c_str());
      return 0;
    }
    int32_t iMore = pReply->iMoreBlocks;
    if (iMore == 0) return 1;
    *pReply = stMemoryReadingReply{};
    stTextParams next = SelectorAndTexts(5, {"1", "1"});
    if (iRunJudged(*this, 3, 3, next, *pReply, eResultPolicy::kFailureIsOne) != 0) return 1;
  }
  return 1;
}

int CNorvaneApp::iObterVersaoSWBasico(char* szVersion, char* szDate, char* szTime) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szVersion) || !check.bPresent(2, szDate) || !check.bPresent(3, szTime)) {
    return 1;
  }
  if (!szSoftwareVersion.bRead() || !szSoftwareDate.bRead() || !szSoftwareTime.bRead()) {
    char szReadVersion[9] = "", szReadDate[9] = "", szReadTime[7] = "";
    int iResult = iReadSoftwareVersionFromMF(szReadVersion, szReadDate, szReadTime);
    if (iResult != 0) {
      szSoftwareVersion.MarkUnread();
      szSoftwareDate.MarkUnread();
      szSoftwareTime.MarkUnread();
      return iResult;
    }
    szSoftwareVersion.Store(szReadVersion);
    szSoftwareDate.Store(szReadDate);
    szSoftwareTime.Store(szReadTime);
  }
  std::snprintf(szVersion, 9, "%8.8s", szSoftwareVersion.Text());
  std::snprintf(szDate, 9, "%8.8s", szSoftwareDate.Text());
  std::snprintf(szTime, 7, "%6.6s", szSoftwareTime.Text());
  return 0;
}

}  // namespace norvane
