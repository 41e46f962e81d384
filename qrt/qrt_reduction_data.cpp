// The data of one Z reduction from the QRT/ECF reduction query (99, "30&counter"), walked in its
// thirteen groups, and the reduction-date query (17) laid over it.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "frame/text_routines.h"
#include "operations/operation_support.h"
#include "qrt/qrt_records.h"

namespace norvane {

namespace {

constexpr int32_t kReductionQuery = 30;
constexpr int32_t kDateQueryType = 17;
constexpr size_t kAnswerSize = kQrtDataSize;
constexpr size_t kDateAnswerSize = 512;

// The pieces of a text in order, empty ones included; a piece counts only when a bar follows it.
// Splits with the re-entrant tokenizer: the text is the caller's own copy.
class CPieces {
 public:
  // The text is cut in place and the views from Next point into it, so the buffer must outlive the
  // pieces taken from it.
  explicit CPieces(char* szText) : m_pNext(szText), m_bFirst(true) {}
  std::optional<std::string_view> Next() {
    if (m_bEnded) return std::nullopt;
    // With "AB|C" the first call ends "AB" at its bar and leaves the cursor one past that end, so
    // it counts; "C" ends exactly at the cursor and is refused.
    char* pPiece = pszTokenize(&m_pCursor, m_bFirst ? m_pNext : nullptr, '|');
    m_bFirst = false;
    // Without a bar after it the piece ends where the cursor stops: not counted.
    if (pPiece == nullptr || pPiece + std::strlen(pPiece) == m_pCursor) {
      // The end is latched: later calls return nothing without touching the tokenizer again.
      m_bEnded = true;
      return std::nullopt;
    }
    return std::string_view(pPiece);
  }

 private:
  char* m_pNext;
  char* m_pCursor = nullptr;
  bool m_bFirst;
  bool m_bEnded = false;
};

// A piece into a field, cut to the field.
void PutText(char* pField, size_t nSize, std::string_view piece) {
  // nSize includes the terminator and must be at least 1, since 0 would wrap in the subtraction. A
  // piece of 8 characters for a field of 7 keeps its first 6.
  const size_t n = piece.size() < nSize ? piece.size() : nSize - 1;
  if (n > 0) std::memcpy(pField, piece.data(), n);
  pField[n] = '\0';
}
template <size_t N>
void Put(char (&acField)[N], std::string_view piece) {
  PutText(acField, N, piece);
}

// Walks the thirteen groups. Lists keep the items they can hold; every piece a count announces
// is still consumed so that the groups after it stay in place.
class CReductionWalk {
 public:
  // Holds references to the caller's record and text, and clears nothing in the record: a field
  // the walk doesn't reach keeps what it held before.
  CReductionWalk(stQrtDadosRZ& data, char* szText) : m_data(data), m_pieces(szText) {}

  // The groups carry no names, so their meaning rests on the order of these calls. The first
  // missing piece ends the walk; what was stored up to there stays, and the caller isn't told how
  // far it got.
  void Run() {
    if (!Singles({m_data.szHead1, m_data.szHead2, m_data.szHead3, m_data.szField12},
                 {sizeof m_data.szHead1, sizeof m_data.szHead2, sizeof m_data.szHead3,
                  sizeof m_data.szField12})) {
      return;
    }
    if (!ListA() || !NonFiscal("E", m_data.szField41) || !NonFiscal("S", m_data.szField42) ||
        !ListB() || !Group6()) {
      return;
    }
    int32_t iCount7 = 0, iCount8 = 0;
    // Both calls append to the same list, the second after the entries of the first, and each
    // hands back the count it was announced.
    if (!Totalisers(m_data.szField43, iCount7)) return;
    if (!Totalisers(m_data.szField44, iCount8)) return;
    // The sum is tested in 64 bits first, so the plain 32-bit addition runs just when it fits. The
    // result is the announced number, which can exceed what the list holds, and leaves out the
    // entries that Sums appends later.
    m_data.iTotaliserCount = static_cast<int32_t>(static_cast<int64_t>(iCount7) + iCount8 >
                                                          std::numeric_limits<int32_t>::max()
                                                      ? std::numeric_limits<int32_t>::max()
                                                      : iCount7 + iCount8);
    if (!Single(m_data.szField11, sizeof m_data.szField11)) return;
    if (!Sums(m_data.szField49, m_data.szField50, m_data.szField51)) return;
    if (!Sums(m_data.szField52, m_data.szField53, m_data.szField54)) return;
    // The sizes are written out here and must match the fields' declared sizes, terminator
    // included.
    if (!Singles({m_data.szField23, m_data.szField45, m_data.szField46, m_data.szField47,
                  m_data.szField48},
                 {7, 7, 7, 7, 7})) {
      return;
    }
    Singles({m_data.szDate, m_data.szTime, m_data.szDateSource},
            {sizeof m_data.szDate, sizeof m_data.szTime, sizeof m_data.szDateSource});
  }

 private:
  bool Single(char* pField, size_t nSize) {
    auto piece = m_pieces.Next();
    if (!piece) return false;
    PutText(pField, nSize, *piece);
    return true;
  }
  // Both lists run in step, and sizes must have at least as many entries as fields because its end
  // isn't checked.
  bool Singles(std::initializer_list<char*> fields, std::initializer_list<size_t> sizes) {
    const size_t* pSize = sizes.begin();
    for (char* pField : fields) {
      if (!Single(pField, *pSize++)) return false;
    }
    return true;
  }
  std::optional<int32_t> Count() {
    auto piece = m_pieces.Next();
    if (!piece) return std::nullopt;
    int32_t iCount = iNumberOf(*piece);
    // A negative count becomes 0: the group's loops then take nothing, and the closing value after
    // them is still read from its place.
    return iCount < 0 ? 0 : iCount;
  }
  // c pieces, each handed with its position to a store that keeps what fits.
  template <class F>
  bool Column(int32_t iCount, F store) {
    // A count far larger than the text does no harm to the loop, which ends at the first missing
    // piece.
    for (int32_t i = 0; i < iCount; ++i) {
      auto piece = m_pieces.Next();
      if (!piece) return false;
      store(static_cast<size_t>(i), *piece);
    }
    return true;
  }
  static void Dropped(const char* szList, int32_t iCount, size_t nKept) {
    if (static_cast<size_t>(iCount) > nKept) {
      LibraryLogf("Dados da reducao Z: lista %s com %d itens, guardados %zu", szList, iCount,
                  nKept);
    }
  }

  bool ListA() {
    auto count = Count();
    if (!count) return false;
    auto& list = m_data.aListA;
    constexpr size_t n = stQrtDadosRZ::kListItems;
    Dropped("A", *count, n);
    // The list arrives by columns, not by rows: "2|a1|a2|b1|b2|c1|c2|" gives entry 0 a1, b1, c1
    // and entry 1 a2, b2, c2. The && chain keeps the columns in that order and stops at the first
    // incomplete one.
    return Column(*count,
                  [&](size_t i, std::string_view p) {
                    if (i < n) Put(list[i].szFirst, p);
                  }) &&
           Column(*count,
                  [&](size_t i, std::string_view p) {
                    if (i < n) Put(list[i].szSecond, p);
                  }) &&
           Column(*count, [&](size_t i, std::string_view p) {
             if (i < n) Put(list[i].szThird, p);
           });
  }

  bool NonFiscal(const char* szKind, char (&acClosing)[18]) {
    auto count = Count();
    if (!count) return false;
    auto& list = m_data.aNonFiscal;
    constexpr size_t n = stQrtDadosRZ::kListItems;
    // Both kinds share one list. After 3 entries of kind "E", those of kind "S" start at index 3.
    const size_t nBase = m_nNonFiscal;
    // The base advances by announced counts and may lie past the list's end, so the unsigned
    // difference is taken only when it can't wrap.
    Dropped("nao fiscal", *count, n > nBase ? n - nBase : 0);
    bool bWhole =
        Column(*count, [&](size_t i, std::string_view p) {
          if (nBase + i >= n) return;
          Put(list[nBase + i].szFirst, p);
          Put(list[nBase + i].szKind, szKind);
        }) &&
        Pairs(*count, [&](size_t i, std::string_view a, std::string_view b) {
          if (nBase + i >= n) return;
          Put(list[nBase + i].szSecondA, a);
          Put(list[nBase + i].szSecondB, b);
        });
    m_nNonFiscal += static_cast<size_t>(*count);
    return bWhole && Single(acClosing, sizeof acClosing);
  }

  // Unlike Column, the two values of an item arrive side by side, a1, b1, a2, b2. An item is
  // stored once both are there, so a half pair leaves its entry untouched.
  template <class F>
  bool Pairs(int32_t iCount, F store) {
    for (int32_t i = 0; i < iCount; ++i) {
      auto first = m_pieces.Next();
      if (!first) return false;
      auto second = m_pieces.Next();
      if (!second) return false;
      store(static_cast<size_t>(i), *first, *second);
    }
    return true;
  }

  bool ListB() {
    auto count = Count();
    if (!count) return false;
    auto& list = m_data.aListB;
    constexpr size_t n = stQrtDadosRZ::kListItems;
    Dropped("B", *count, n);
    return Column(*count,
                  [&](size_t i, std::string_view p) {
                    if (i < n) Put(list[i].szFirst, p);
                  }) &&
           Column(*count, [&](size_t i, std::string_view p) {
             if (i < n) Put(list[i].szSecond, p);
           });
  }

  bool Group6() {
    stQrtDadosRZ& d = m_data;
    // The field of each of the 26 values, in the order they arrive.
    char* const apField[26] = {
        d.szField13, d.szField16, d.szField15, d.szField14, d.szField20, d.szField22,
        d.szField17, d.szField19, d.szField24, d.szField21, d.szField25, d.szField26,
        d.szField27, d.szField28, d.szField29, d.szField32, d.szField44, d.szField30,
        d.szField33, d.szField38, d.szField35, d.szField36, d.szField37, d.szField34,
        d.szField31, d.szField39};
    // Runs parallel to apField, which holds bare pointers and so has lost the array sizes. An
    // entry moved in one table must move in the other, and a size larger than its field would let
    // PutText write past it.
    const size_t anSize[26] = {10, 10, 7, 7, 10, 7, 7, 10, 7, 7, 7, 7, 19,
                               19, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18};
    for (size_t i = 0; i < 26; ++i) {
      if (!Single(apField[i], anSize[i])) return false;
    }
    return true;
  }

  // Groups 7 and 8: codes as letter and four-digit number, pairs of values, a closing value.
  bool Totalisers(char (&acClosing)[18], int32_t& iCount) {
    auto count = Count();
    if (!count) return false;
    iCount = *count;
    auto& list = m_data.aTotalisers;
    constexpr size_t n = stQrtDadosRZ::kTotaliserItems;
    const size_t nBase = m_nTotalisers;
    Dropped("de totalizadores", *count, n > nBase ? n - nBase : 0);
    bool bWhole =
        Column(*count, [&](size_t i, std::string_view p) {
          if (nBase + i >= n) return;
          // "F1" is stored as letter "F" and code "0001": the number is read from the second
          // character on and padded to four digits.
          Put(list[nBase + i].szLetter, p.substr(0, 1));
          char szCode[32];
          std::snprintf(szCode, sizeof szCode, "%04d", iNumberOf(Piece(p, 1, p.size())));
          Put(list[nBase + i].szCode, szCode);
        }) &&
        Pairs(*count, [&](size_t i, std::string_view a, std::string_view b) {
          if (nBase + i >= n) return;
          Put(list[nBase + i].szValue1, a);
          Put(list[nBase + i].szValue2, b);
        });
    // Advances by the whole announced count, dropped items included; Sums carries on from the same
    // base.
    m_nTotalisers += static_cast<size_t>(*count);
    return bWhole && Single(acClosing, sizeof acClosing);
  }

  // Groups 10 and 11: codes and values, then the values summed by the codes' first letter.
  bool Sums(char (&acF)[18], char (&acI)[18], char (&acN)[18]) {
    auto count = Count();
    if (!count) return false;
    auto& list = m_data.aTotalisers;
    constexpr size_t n = stQrtDadosRZ::kTotaliserItems;
    const size_t nBase = m_nTotalisers;
    Dropped("de totalizadores", *count, n > nBase ? n - nBase : 0);
    // Keeps the first letter of each code, also of those the list has no room for, so the sums
    // cover dropped entries too. It grows with the pieces found, not with the announced count.
    std::vector<char> letters;
    bool bWhole = Column(*count, [&](size_t i, std::string_view p) {
      letters.push_back(p.empty() ? '\0' : p[0]);
      if (nBase + i < n) Put(list[nBase + i].szCode, p);
    });
    int64_t llF = 0, llI = 0, llN = 0;
    // Runs only after a complete code column, which guarantees that letters[i] exists. Codes F1,
    // I1, F2 with values 100, 50, 25 give F 125, I 50 and N 0; a value under another letter is
    // stored but not summed.
    bWhole = bWhole && Column(*count, [&](size_t i, std::string_view p) {
      if (nBase + i < n) Put(list[nBase + i].szValue2, p);
      int64_t* pSum = letters[i] == 'F'   ? &llF
                      : letters[i] == 'I' ? &llI
                      : letters[i] == 'N' ? &llN
                                          : nullptr;
      // On overflow the sum is pinned at the 64-bit maximum, replacing the wrapped result the
      // builtin stored.
      if (pSum != nullptr && __builtin_add_overflow(*pSum, llNumberOf(p), pSum)) {
        *pSum = std::numeric_limits<int64_t>::max();
      }
    });
    m_nTotalisers += static_cast<size_t>(*count);
    // Sums of an incomplete group aren't written, so the three fields keep their earlier content.
    if (!bWhole) return false;
    std::snprintf(acF, sizeof acF, "%" PRId64, llF);
    std::snprintf(acI, sizeof acI, "%" PRId64, llI);
    std::snprintf(acN, sizeof acN, "%" PRId64, llN);
    return true;
  }

  stQrtDadosRZ& m_data;
  CPieces m_pieces;
  size_t m_nNonFiscal = 0;
  size_t m_nTotalisers = 0;
};

}  // namespace

// Two queries fill the record, and the return value is that of the date query alone: when the
// reduction query fails, its walk is skipped and the call goes on.
int CNorvaneApp::iQrtDadosReducaoZ(const char* szCounter, stQrtDadosRZ& data) {
  if (szCounter == nullptr) szCounter = "";
  // One byte more than the data area, for the closing bar.
  auto pText = std::make_unique<char[]>(kAnswerSize + 2);
  if (iQrtObterDadosPar(kReductionQuery, iNumberOf(szCounter), pText.get(), kAnswerSize + 1) == 0) {
    // CPieces drops a piece without a bar after it, so the last value of the answer would be lost
    // without this one.
    std::strcat(pText.get(), "|");
    CReductionWalk(data, pText.get()).Run();
  }
  char szDate[kDateAnswerSize] = {};
  const int iResult = iQrtObterDados(kDateQueryType, szCounter, szDate, sizeof szDate);
  // The walk has already run here, so a failing date query returns its code with the reduction's
  // fields filled in.
  if (iResult != 0) return iResult;
  CPieces pieces(szDate);
  // The first piece is read just to step past it. No bar is added to this answer, so a piece
  // without its own bar doesn't count.
  auto first = pieces.Next();
  auto second = first ? pieces.Next() : std::nullopt;
  if (!second) return 0;
  // Replaces the value the walk put in this field.
  Put(data.szField11, second->substr(0, 8));
  auto third = pieces.Next();
  // The test reads a field the walk fills last, so this has to come after it. A third piece
  // "ABCDEFGHIJKLMN" then gives the date "ABCDEFGH" and the time "IJKLMN"; with another source the
  // walk's date and time stand.
  if (third && std::strcmp(data.szDateSource, "V") == 0) {
    Put(data.szDate, Piece(*third, 0, 8));
    Put(data.szTime, Piece(*third, 8, 6));
  }
  return 0;
}

}  // namespace norvane
