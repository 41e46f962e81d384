// The classic readers of the counters, totals, line counts, cutter, operator and last document
// over the QRT/ECF set: each asks its information item (99/"nn") and writes the classic output
// in the classic layout. An answer short of the pieces a layout takes is refused, never written
// as blanks or zeros.
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "link/classic_records.h"
#include "operations/output_sizes.h"
#include "operations/reduction_data.h"
#include "operations/ticket_sizes.h"
#include "qrt/qrt_classic_routes.h"
#include "qrt/qrt_route_support.h"

namespace norvane::qrt {

using route::iAskLayout;
using route::iQuery;
using route::PieceAt;

namespace {

using Pieces_t = std::vector<std::string>;

constexpr size_t kPrinterDataFields = 5;
constexpr int kPrinterDataWidth = 20;
constexpr int kPrinterVersionWidth = 8;
constexpr int kThreeDigits = 3;
constexpr int kOperatorWidth = 20;
constexpr int kGtCodeWidth = 10;
constexpr int kGrossSaleWidth = 14;
constexpr int kSubtotalWidth = 13;
constexpr int kCommandLogWidth = static_cast<int>(kCommandLogSize) - 1;
constexpr size_t kLastDocumentPieces = 4;
constexpr size_t kGrossSalePieces = 3;
// Fields 10 to 27 of the statistics answer: data 1 to 15 in order, 16, the microswitches'
// character, the firmware build.
constexpr size_t kStatisticsPieces = 18;
constexpr size_t kStatisticsSwitchPiece = 16;
constexpr size_t kStatisticsBuildPiece = 17;
constexpr int kBuildWidth = 3;
// Fields 10 to 21 of the user data: five header lines, the taxpayer's three numbers, the ECF
// and store numbers, one more, the user number.
constexpr size_t kUserDataPieces = 12;
constexpr size_t kEcfNumberPiece = 8;
constexpr size_t kStoreNumberPiece = 9;
constexpr size_t kUserNumberPiece = 11;
constexpr uint16_t kInvalidForDocument = 0x0102;
constexpr int32_t kLastTicketKind = 1;

// A piece into a slot of the classic record, cut to it.
template <size_t N>
void SetSlot(char (&acSlot)[N], std::string_view text) {
  COutputText(acSlot, N).Cut(text, static_cast<int>(N - 1));
}

// The last document's pieces: kind, date (DDMMYYYY), time, amount.
int iAskLastDocument(CNorvaneApp& app, Pieces_t& pieces) {
  return iAskLayout(app, 99, "09", kLastDocumentPieces, pieces);
}

}  // namespace

int iRouteObterDadosImpressora(CNorvaneApp& app, char* szOut) {
  return iQuery(app, szOut, 99, "01", kPrinterDataFields + 1, [&](const Pieces_t& pieces) {
    COutputText out(szOut, kPrinterDataSize);
    for (size_t i = 0; i < kPrinterDataFields; ++i) out.Right(pieces[i], kPrinterDataWidth);
    out.Right(pieces[kPrinterDataFields], kPrinterVersionWidth);
  });
}

int iRouteObterNumeroUltimoItem(CNorvaneApp& app, char* szOut) {
  return iQuery(app, szOut, 99, "03", 1, [&](const Pieces_t& pieces) {
    COutputText(szOut, kLastItemSize).Number(iNumberOf(pieces[0]), kThreeDigits);
  });
}

int iRouteObterCaracteresLinha(CNorvaneApp& app, char* szOut) {
  return iQuery(app, szOut, 99, "05", 1, [&](const Pieces_t& pieces) {
    COutputText(szOut, kCharsPerLineSize).Number(iNumberOf(pieces[0]), kThreeDigits);
  });
}

int iRouteObterContadores(CNorvaneApp& app, char* szOut) {
  return iQuery(app, szOut, 99, "08", kCounterCount, [&](const Pieces_t& pieces) {
    COutputText out(szOut, kCountersSize);
    for (int i = 0; i < kCounterCount; ++i) {
      out.Number(iNumberOf(pieces[static_cast<size_t>(i)]), static_cast<int>(kCounterTextWidth));
    }
  });
}

int iRouteObterInformacaoUltimoDocumento(CNorvaneApp& app, char* szOut) {
  return iQuery(app, szOut, 99, "09", kLastDocumentPieces, [&](const Pieces_t& pieces) {
    COutputText(szOut, kLastDocumentSize)
        .Number(iNumberOf(pieces[0]), 2)
        .Number(iNumberOf(pieces[1]), 8)
        .Number(iNumberOf(pieces[2]), 6)
        .Number(llNumberOf(pieces[3]), 14);
  });
}

int iRouteObterDataHoraUltimoDocumento(CNorvaneApp& app, char* szDate, char* szTime) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szDate) || !check.bPresent(2, szTime)) return 1;
  Pieces_t pieces;
  if (int iResult = iAskLastDocument(app, pieces)) return iResult;
  // DDMMYYYY becomes YYYYMMDD; a time without its leading zeros gets them back.
  const std::string_view date = pieces[1];
  COutputText(szDate, kDateSize)
      .Right(Piece(date, 4, 4), 4)
      .Right(Piece(date, 2, 2), 2)
      .Right(Piece(date, 0, 2), 2);
  COutputText(szTime, kTimeSize).Number(iNumberOf(pieces[2]), 6);
  return 0;
}

int iRouteLerEstatisticas(CNorvaneApp& app, stStatisticsReply& reply) {
  Pieces_t pieces;
  if (int iResult = iAskLayout(app, 99, "12", kStatisticsPieces, pieces)) return iResult;
  // Data 1 to 15 are pieces 0 to 14, whatever the place the classic record keeps 9 in.
  for (size_t i = 0; i < std::size(reply.aszData1to8); ++i) {
    SetSlot(reply.aszData1to8[i], pieces[i]);
  }
  SetSlot(reply.szData9, pieces[8]);
  for (size_t i = 0; i < std::size(reply.aszData10to15); ++i) {
    SetSlot(reply.aszData10to15[i], pieces[9 + i]);
  }
  const std::string& sSwitch = pieces[kStatisticsSwitchPiece];
  reply.cData17 = sSwitch.empty() ? '\0' : sSwitch[0];
  SetSlot(reply.szData18, pieces[kStatisticsBuildPiece]);
  return 0;
}

int iRouteGetFirmwareBuild(CNorvaneApp& app, char* szBuild, int* piDsKeySupport) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szBuild) || !check.bPresent(2, piDsKeySupport)) return 1;
  if (!app.szFirmwareBuild.bRead()) {
    Pieces_t pieces;
    if (int iResult = iAskLayout(app, 99, "12", kStatisticsPieces, pieces)) {
      app.szFirmwareBuild.MarkUnread();
      return iResult;
    }
    char szRead[kFirmwareBuildSize];
    COutputText(szRead, sizeof szRead).Cut(pieces[kStatisticsBuildPiece], kBuildWidth);
    app.szFirmwareBuild.Store(szRead);
    // The newer set's downloads are its own: the classic new dump is not asked for.
    app.bDSKeySupport = 0;
  }
  COutputText(szBuild, kFirmwareBuildSize).Cut(app.szFirmwareBuild.Text(), kBuildWidth);
  *piDsKeySupport = app.bDSKeySupport;
  return 0;
}

int iRouteObterVendaBrutaNova(CNorvaneApp& app, char* szFirst, char* szSecond, char* szThird) {
  return iQuery(app, szFirst, 99, "13", kGrossSalePieces, [&](const Pieces_t& pieces) {
    COutputText(szFirst, kGrossSaleSize).Cut(pieces[0], kGrossSaleWidth);
    COutputText(szSecond, kGrossSaleSize).Cut(pieces[1], kGrossSaleWidth);
    COutputText(szThird, kSubtotalSize).Cut(pieces[2], kSubtotalWidth);
  });
}

int iRouteObterVendaBrutaMemoria(CNorvaneApp& app, char* szOut) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  // The last reduction's gross sale is the second figure of the gross-sale answer.
  char szFirst[kGrossSaleSize] = "";
  char szThird[kSubtotalSize] = "";
  return iRouteObterVendaBrutaNova(app, szFirst, szOut, szThird);
}

int iRouteObterLogComandos(CNorvaneApp& app, char* szLog, char* szSize) {
  return iQuery(app, szLog, 99, "14", 0, [&](const Pieces_t& pieces) {
    COutputText log(szLog, kCommandLogSize);
    log.Cut(PieceAt(pieces, 0), kCommandLogWidth);
    COutputText(szSize, kCommandLogLengthSize)
        .Number(static_cast<int64_t>(log.Length()), kThreeDigits);
  });
}

int iRouteObterNumeroECFLoja(CNorvaneApp& app, char* szOut) {
  return iQuery(app, szOut, 99, "15", kUserDataPieces, [&](const Pieces_t& pieces) {
    COutputText(szOut, kEcfStoreNumberSize)
        .Right(pieces[kEcfNumberPiece], kThreeDigits)
        .Add("%4.43s", pieces[kStoreNumberPiece].c_str());
  });
}

int iRouteObterNumeroUsuario(CNorvaneApp& app, char* szOut) {
  return iQuery(app, szOut, 99, "15", kUserDataPieces, [&](const Pieces_t& pieces) {
    COutputText(szOut, kUserNumberSize).Right(pieces[kUserNumberPiece], 1);
  });
}

int iRouteObterDescontoIss(CNorvaneApp& app, char* szOut) {
  return iQuery(app, szOut, 99, "16", 1, [&](const Pieces_t& pieces) {
    COutputText(szOut, kIssDiscountSize).Right(pieces[0], 1);
  });
}

int iRouteObterOperador(CNorvaneApp& app, char* szOut) {
  return iQuery(app, szOut, 99, "17", 0, [&](const Pieces_t& pieces) {
    COutputText(szOut, kOperatorSize).Cut(PieceAt(pieces, 0), kOperatorWidth);
  });
}

int iRouteObterCodigoGT(CNorvaneApp& app, char* szOut) {
  return iQuery(app, szOut, 99, "18", 0, [&](const Pieces_t& pieces) {
    COutputText(szOut, kGtCodeSize).Cut(PieceAt(pieces, 0), kGtCodeWidth);
  });
}

int iRouteObterEstadoCortePapel(CNorvaneApp& app, int* piState) {
  // A missing output ends the query before anything is sent, and records nothing.
  if (piState == nullptr) return 1;
  Pieces_t pieces;
  if (int iResult = iAskLayout(app, 99, "20", 1, pieces)) return iResult;
  *piState = !pieces[0].empty() && pieces[0][0] == 'S' ? 1 : 0;
  return 0;
}

int iRouteObterSubTotal(CNorvaneApp& app, char* szOut) {
  Pieces_t pieces;
  const int iAsked = iAskLayout(app, 99, "22", 1, pieces);
  COutputText(szOut, kSubtotalSize).Cut(PieceAt(pieces, 0), kSubtotalWidth);
  if (iAsked != 0) return iAsked;
  if (pieces[0] != "0") return 0;
  // A subtotal of 0 stands for an open ticket, or for the last one when nothing is open.
  const int32_t iState = iQrtDocumentState(app);
  if (iState < 0) return 1;
  if (iState == kQrtFiscalTicket) return 0;
  if (iState == kQrtNoDocument) {
    Pieces_t last;
    if (int iResult = iAskLastDocument(app, last)) return iResult;
    if (iNumberOf(last[0]) == kLastTicketKind) return 0;
  }
  app.SetReturnCode(kInvalidForDocument);
  return 1;
}

int iRouteObterVendaBruta(CNorvaneApp& app, char* szOut) {
  // The day's gross sale is the figure the gross total query (4/"02") gives.
  return iQuery(app, szOut, 4, "02", 1, [&](const Pieces_t& pieces) {
    COutputText(szOut, kDayGrossSaleSize)
        .Cut(pieces[0], static_cast<int>(kDayGrossSaleSize) - 1);
  });
}

}  // namespace norvane::qrt
