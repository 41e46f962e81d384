// What the routes of the classic operations share: the information answers read as pieces, and
// the classic output of a query written from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/norvane_app.h"
#include "operations/operation_support.h"

namespace norvane::qrt::route {

// The answer of one information query (type and index) as text; 0 or the query's result.
int iAsk(CNorvaneApp& app, int32_t iType, const char* szIndex, std::string& sAnswer);

// The answer split at its bars, empty pieces kept: these answers are read by position, where
// an empty field still holds its place. An empty answer has no piece.
std::vector<std::string> Pieces(std::string_view answer);

int iAskPieces(CNorvaneApp& app, int32_t iType, const char* szIndex,
               std::vector<std::string>& pieces);

std::string_view PieceAt(const std::vector<std::string>& pieces, size_t nIndex);

// The pieces of an answer whose layout takes nNeeded of them: 0, or, when it holds fewer, the
// answer refused as one the library cannot read (1, logged with the query and the count).
int iAskLayout(CNorvaneApp& app, int32_t iType, const char* szIndex, size_t nNeeded,
               std::vector<std::string>& pieces);

// The output of one query: the classic argument check, the answer, and the text written.
template <typename Write>
int iQuery(CNorvaneApp& app, char* szOut, int32_t iType, const char* szIndex, size_t nNeeded,
           Write write) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  std::vector<std::string> pieces;
  if (int iResult = iAskLayout(app, iType, szIndex, nNeeded, pieces)) return iResult;
  write(pieces);
  return 0;
}

}  // namespace norvane::qrt::route
