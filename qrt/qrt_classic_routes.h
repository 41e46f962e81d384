// Where each classic operation goes while the printer speaks the QRT/ECF set: one function per
// classic operation (or per group of operations that go the same way), taking the classic
// arguments and calling the QRT/ECF operation with what it takes. Every classic operation
// named here calls its route first thing, behind the protocol test; the classic path is
// untouched. What each route passes is listed in docs/design.md ("The newer set's branches").
#pragma once

#include <cstdint>

#include "frame/norvane_app.h"

namespace norvane {
struct stStatisticsReply;
}

namespace norvane::qrt {

// ---- Fiscal ticket ----
// The consumer's address is the first address line, then the second after a blank when given.
int iRouteAbrirCupom(CNorvaneApp& app, const char* szConsumerId, const char* szName,
                     const char* szAddress1, const char* szAddress2);
// The pending message goes with the close; an empty one takes the state programme's line.
int iRouteFecharCupom(CNorvaneApp& app, int bFirst, int bSecond);
// The subtotal (99/"22") paid in form 1, then closed as iFecharCupom(1, 0).
int iRouteFecharCupomEX(CNorvaneApp& app, char* szTotalPaid);
// The four cancels of a whole document, each taking what its classic operation takes.
enum class eQrtCancel { kCupom, kCupomEX, kComprovante, kComprovanteEX };
// A document open (16/"05") of the cancel's own kind is cancelled with 1F; none open, the last
// document (99/"09") of one of its own kinds by its COO with 07. Any other is refused with the
// classic operation's code and nothing is cancelled.
int iRouteCancelarDocumento(CNorvaneApp& app, eQrtCancel eCancel);
int iRouteCancelarItem(CNorvaneApp& app, const char* szItem);
int iRouteCancelarItemParcial(CNorvaneApp& app, const char* szItem, const char* szQuantity,
                              int iQuantityDecimals);
// The two flags inverted as the two selectors; szItem null: the last item (0).
int iRouteDescontoAcrescimoItem(CNorvaneApp& app, const char* szItem, const char* szAmount,
                                int iDecimals, int bDiscount, int bPercent);
int iRouteCancelarDescontoAcrescimoItem(CNorvaneApp& app, const char* szItem, int bDiscount);
int iRouteDescontoAcrescimoSubtotal(CNorvaneApp& app, const char* szAmount, int iDecimals,
                                    int bDiscount, int bPercent);
int iRouteCancelarDescontoAcrescimoSubtotal(CNorvaneApp& app, int bDiscount);

// ---- Non-fiscal documents ----
int iRouteAbrirComprovante(CNorvaneApp& app, const char* szConsumerId, const char* szName,
                           const char* szAddress1, const char* szAddress2);
int iRouteVenderItemNaoFiscal(CNorvaneApp& app, const char* szTotaliser, const char* szValue,
                              int iDecimals);
// A non-fiscal voucher open (16/"05") closes with 12, anything else with 0A.
int iRouteFecharComprovante(CNorvaneApp& app, int bFlag);
int iRouteAbrirRelatorioGerencial(CNorvaneApp& app, const char* szReport);
int iRouteCancelarCcd(CNorvaneApp& app);
int iRouteCancelarPagamento(CNorvaneApp& app, const char* szCancelled, const char* szReplacing,
                            const char* szAmount, int iDecimals);
// Kind 2 the withdrawal, 1 the change float.
int iRouteSangriaFundoTroco(CNorvaneApp& app, uint32_t uKind, const char* szAmount, int iDecimals);
// A line in the printer's code page (bConverted: already in it).
int iRouteImprimirLinha(CNorvaneApp& app, const char* szLine, int bConverted);
// The lines up to the last one given, joined by line feeds, in one command.
int iRouteImprimir15Linhas(CNorvaneApp& app, const char* const (&aszLines)[15], int bConverted);
// Bytes sent as they are.
int iRouteImprimirBytes(CNorvaneApp& app, const uint8_t* pbData, int iCount);

// ---- Reports and printer functions ----
int iRouteLeituraMF(CNorvaneApp& app, const char* szFirst, const char* szSecond, int iMode,
                    char* szReply, unsigned int* puLength, int iReplySize);
// The reading's text (mode 1) in the caller's code page, written to the file as the classic
// saved reading is (CR LF, under a temporary until whole).
int iRouteSalvarLeituraX(CNorvaneApp& app, const char* szFile);
int iRouteReducaoZ(CNorvaneApp& app, const char* szDate, const char* szTime, char cDaylight,
                   char* szNumber);

// ---- Configuration ----
int iRouteConfigAliquota(CNorvaneApp& app, const char* szRate, int bIss);
// szCode null: the next free index.
int iRouteConfigFormaPagamento(CNorvaneApp& app, int bFlag, const char* szCode, const char* szName);
int iRouteConfigRelatorioGerencial(CNorvaneApp& app, const char* szName);
int iRouteConfigTotalizadorNaoFiscal(CNorvaneApp& app, const char* szName, int* piNumber);
// The switch turned to the opposite of what the printer's clock shows.
int iRouteConfigHorarioVerao(CNorvaneApp& app);
int iRouteDadosConsumidor(CNorvaneApp& app, const char* szConsumerId, const char* szName,
                          const char* szAddress1, const char* szAddress2);
// The two lines (42 characters each) as one message.
int iRouteMensagemAplicacao(CNorvaneApp& app, const char* szLine1, const char* szLine2);
// Kept for every later close as the classic one keeps it, and set on the printer at once (two
// empty lines: an empty message, which turns it off).
int iRouteMensagemAplicacaoAuto(CNorvaneApp& app, const char* szLine1, const char* szLine2);
int iRouteConfigCortePapel(CNorvaneApp& app, int bOn);
int iRouteAvancarPapel(CNorvaneApp& app, int iLines);

// ---- Queries in the classic layouts ----
int iRouteObterHoraRelogio(CNorvaneApp& app, char* szOut);
int iRouteObterDataHoraJornada(CNorvaneApp& app, char* szOut);
int iRouteObterDadosJornada(CNorvaneApp& app, char* szOut);
int iRouteObterGT(CNorvaneApp& app, char* szOut);
int iRouteObterTotalBruto(CNorvaneApp& app, char* szOut);
int iRouteObterTotalTroco(CNorvaneApp& app, char* szOut);
int iRouteObterDadosUsuario(CNorvaneApp& app, char* szOut);
// The three lines in iWidth characters each.
int iRouteObterClicheUsuario(CNorvaneApp& app, char* szOut, int iWidth);
int iRouteObterSimboloMoeda(CNorvaneApp& app, char* szOut);
int iRouteObterCasasDecimais(CNorvaneApp& app, char* szOut);
int iRouteObterEstadoCupom(CNorvaneApp& app, char* szOut);
int iRouteObterEstadoHorarioVerao(CNorvaneApp& app, int* piState);
int iRouteObterInformacaoItem(CNorvaneApp& app, const char* szItem, char* szOut);
int iRouteObterTotalJornada(CNorvaneApp& app, const char* szReduction, char* szOut);
int iRouteObterDadosUltimaRZ(CNorvaneApp& app, char* szOut);

// ---- The counters, totals, line counts, cutter, operator and last document: each asks its
// item of type 99 (the gross sale of the day 4/"02") and writes the classic layout; an answer
// short of what the layout takes is refused (1, link result 9, logged) (qrt_reader_routes.cpp).
int iRouteObterDadosImpressora(CNorvaneApp& app, char* szOut);            // "01"
int iRouteObterNumeroUltimoItem(CNorvaneApp& app, char* szOut);           // "03"
int iRouteObterCaracteresLinha(CNorvaneApp& app, char* szOut);            // "05"
int iRouteObterContadores(CNorvaneApp& app, char* szOut);                 // "08"
int iRouteObterInformacaoUltimoDocumento(CNorvaneApp& app, char* szOut);  // "09"
int iRouteObterDataHoraUltimoDocumento(CNorvaneApp& app, char* szDate, char* szTime);  // "09"
// "12" into the classic statistics record, which every printed-line and memory-state query
// lays out.
int iRouteLerEstatisticas(CNorvaneApp& app, stStatisticsReply& reply);
// The firmware build: the first three characters of the last piece of "12", kept as the
// classic one is; the classic new-dump capability reads 0.
int iRouteGetFirmwareBuild(CNorvaneApp& app, char* szBuild, int* piDsKeySupport);
int iRouteObterVendaBrutaNova(CNorvaneApp& app, char* szFirst, char* szSecond,
                              char* szThird);                             // "13"
// The last reduction's gross sale: the second figure of "13".
int iRouteObterVendaBrutaMemoria(CNorvaneApp& app, char* szOut);
int iRouteObterLogComandos(CNorvaneApp& app, char* szLog, char* szSize);  // "14"
int iRouteObterNumeroECFLoja(CNorvaneApp& app, char* szOut);              // "15"
int iRouteObterNumeroUsuario(CNorvaneApp& app, char* szOut);              // "15"
int iRouteObterDescontoIss(CNorvaneApp& app, char* szOut);                // "16"
int iRouteObterOperador(CNorvaneApp& app, char* szOut);                   // "17"
int iRouteObterCodigoGT(CNorvaneApp& app, char* szOut);                   // "18"
int iRouteObterEstadoCortePapel(CNorvaneApp& app, int* piState);          // "20"
// "22"; a subtotal of 0 with neither a ticket open nor a ticket last is refused (0x0102), as
// the classic query refuses it.
int iRouteObterSubTotal(CNorvaneApp& app, char* szOut);
int iRouteObterVendaBruta(CNorvaneApp& app, char* szOut);

// The document the printer shows open (16/"05"), as the routes read it: -1 when it does not
// answer.
// Any other number is another non-fiscal document (a credit or debit voucher, a report).
inline constexpr int32_t kQrtNoDocument = 0;
inline constexpr int32_t kQrtFiscalTicket = 1;
inline constexpr int32_t kQrtNonFiscalVoucher = 2;
int32_t iQrtDocumentState(CNorvaneApp& app);

}  // namespace norvane::qrt
