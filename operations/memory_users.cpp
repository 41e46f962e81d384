// The user's registration read from the users section of a fiscal-memory reading: the last
// user line before the daily reductions.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "link/classic_records.h"
#include "operations/operation_support.h"

namespace norvane {

namespace {

// The section titles as the printer sends them, in its code page 850 ("\xB5" is "Á", "\x80"
// "Ç", "\xE5" "Õ").
constexpr std::string_view kUsersTitle = "USU\xB5RIOS";
constexpr std::string_view kReductionsTitle = "REDU\x80\xE5" "ES DI\xB5RIAS";
constexpr int kMaxBlocks = 100000;

// Where a user line's fields lie, from the position of the line before it.
constexpr size_t kFirstLineAt = 57;
constexpr size_t kNextBlockAt = 1;
constexpr size_t kToUser = 16;
constexpr size_t kToDate = 21;
constexpr size_t kToTime = 11;
constexpr size_t kTimeEnd = 8;  // the seconds end 8 characters after the time's position

int iTooManyBlocks() {
  LibraryLogf("Usuarios: mais de %d blocos; leitura interrompida", kMaxBlocks);
  return 1;
}

bool bHolds(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

// The user line at p of a block: false when the block is too short to hold it.
bool bReadUserLine(std::string_view text, size_t& p, std::string& sUser, std::string& sDate,
                   std::string& sTime) {
  size_t pUser = p + kToUser;
  size_t pDate = pUser + kToDate;
  size_t pTime = pDate + kToTime;
  if (pDate + 10 > text.size() || pTime + kTimeEnd > text.size()) return false;
  sUser = "000" + std::string(text.substr(pUser, 3));
  sDate = std::string(text.substr(pDate, 2)) + std::string(text.substr(pDate + 3, 2)) +
          std::string(text.substr(pDate + 6, 4));
  sTime = std::string(text.substr(pTime, 2)) + std::string(text.substr(pTime + 3, 2)) +
          std::string(text.substr(pTime + 6, 2));
  p = pTime;
  return true;
}

}  // namespace

int CNorvaneApp::iLerMemoriaFiscalUsuarios(char* szDate, char* szTime, char* szUser) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szDate) || !check.bPresent(2, szTime) || !check.bPresent(3, szUser)) {
    return 1;
  }
  auto pReply = std::make_unique<stMemoryReadingReply>();
  auto next = [&] {
    *pReply = stMemoryReadingReply{};
    return iRunJudged(*this, 3, 3, SelectorAndTexts(5, {"1", "1"}), *pReply,
                      eResultPolicy::kFailureIsOne);
  };
  if (iRunJudged(*this, 3, 3, SelectorAndTexts(4, {"1", "1"}), *pReply,
                 eResultPolicy::kFailureIsOne) != 0) {
    return 1;
  }
  int iBlock = 0;
  for (;; ++iBlock) {
    if (iBlock == kMaxBlocks) return iTooManyBlocks();
    if (pReply->iMoreBlocks == 0) return 1;
    if (bHolds(SlotText(pReply->szText), kUsersTitle)) break;
    if (next() != 0) return 1;
  }
  size_t p = kFirstLineAt;
  for (; iBlock < kMaxBlocks; ++iBlock) {
    std::string_view text = SlotText(pReply->szText);
    if (bHolds(text, kReductionsTitle)) return 0;
    std::string sUser, sDate, sTime;
    if (!bReadUserLine(text, p, sUser, sDate, sTime)) {
      LibraryLogf("Usuarios: bloco de %zu caracteres curto demais para a linha do usuario",
                  text.size());
      return 1;
    }
    std::snprintf(szUser, 7, "%s", sUser.c_str());
    std::snprintf(szDate, 9, "%s", sDate.c_str());
    std::snprintf(szTime, 7, "%s", sTime.c_str());
    if (next() != 0) return 1;
    p = kNextBlockAt;
  }
  return iTooManyBlocks();
}

}  // namespace norvane
