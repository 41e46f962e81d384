// Every classic operation that has a QRT/ECF twin, called through its export: with a transport of
// the newer set it sends the newer set's command with the classic arguments turned into the
// twin's (and hands out what the classic output holds), and with the classic transport the
// same call still sends the classic command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "link/qrt_transport.h"
#include "norvane.h"
#include "qrt_classic_fixture.h"
#include "support/build_paths.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Commands_t = std::vector<stSentCommand>;
using Queries_t = std::vector<std::vector<std::string>>;
using Answers_t = std::vector<std::pair<std::string, std::string>>;

constexpr uint8_t kXReadingCode = 0x14, kMemoryReadingCode = 0x16, kReductionCode = 0x15;

// One classic call: the information answers it finds, the commands of the newer set it sends
// (information queries aside), the queries it asks when they are the point, its result, what
// its output then holds, and the classic command it sends over the classic transport.
struct stRoute {
  const char* szName;
  const char* szOperation;  // the classic operation the export reaches
  Answers_t answers;
  std::function<int(char*)> call;
  Commands_t commands;
  std::optional<Queries_t> queries;
  int iResult;
  std::optional<std::string> out;
  uint16_t wClassic;
};

// A text right-aligned in a field of iWidth.
std::string Right(const std::string& sText, size_t nWidth) {
  return std::string(nWidth > sText.size() ? nWidth - sText.size() : 0, ' ') + sText;
}

// The fourteen counters (99/"08") and the statistics (99/"12": data 1 to 16, the
// microswitches' character, the firmware build).
constexpr char kCounters[] = "000124|000046|000003|4|5|6|7|8|9|10|11|12|13|14";
constexpr char kStatistics[] = "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|N|300";

// The user data (99/"15"): five header lines, the taxpayer's numbers, the ECF and store
// numbers, one more, the user number.
constexpr char kUserData[] = "L1|L2|L3|L4|L5|12.345.678/0001-90|IE1|IM1|7|0012|X|3";

// The last document (99/"09"): a fiscal ticket, a non-fiscal voucher.
constexpr char kLastTicket[] = "1|17122026|093015|1250";
constexpr char kLastVoucher[] = "24|17122026|093015|500";

// The printer's rates with their totals (type 5).
constexpr char kRates[] = "01|T|18.00|0|02|S|05.00|0";

// The readings and the reduction data the readers below find.
constexpr char kRzAnswer[] =
    "HEAD0001|HD2|X|1|"        // group 1 (four values)
    "0|0|0|0|0|0|"             // groups 2 to 5 with no items (3 and 4 with their closing value)
    "11|22|33|44|55|66|77|88|99|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|26|"  // group 6
    "1|T0700|123|456|9999|"    // group 7: one totaliser and the closing value
    "0|0|"                     // group 8
    "01122026|"                // group 9
    "1|F1|500|"                // group 10
    "0|"                       // group 11
    "1|2|3|4|5|"               // group 12
    "17122026|230000|X";       // group 13

// The day totals of that reduction in the classic layout: the counter, two counts and a total,
// the eighteen amounts, the date and time, the grand total, then the seventh group's totaliser.
std::string DayTotals() {
  std::string sText = "0041" "000044" "000033" "00000000000011";
  for (int iAmount : {15, 18, 25, 16, 19, 24, 21, 22, 23, 20, 26, 0, 0, 9999, 0, 500, 0, 0}) {
    char szAmount[14];
    std::snprintf(szAmount, sizeof szAmount, "%013d", iAmount);
    sText += szAmount;
  }
  return sText + "17122026" "230000" "00000000000000013" "0700" "0000000000456";
}

std::vector<stRoute> Routes(CNorvaneApp& app) {
  const std::string kLineOf42 = "Obrigado" + std::string(34, ' ');
  return {
      // ---- Fiscal ticket ----
      {"KORVA_Fiscal_Abrir_Cupom", "iAbrirCupom", {},
       [](char*) {
         return KORVA_Fiscal_Abrir_Cupom("123.456.789-01", "Maria", "Rua A", "Centro", 0);
       },
       {{0x01, {"12345678901", "Maria", "Rua A Centro"}}}, std::nullopt, 0, std::nullopt, 0x0A01},
      {"KORVA_Fiscal_Fechar_Cupom", "iFecharCupom",
       {}, [](char*) { return KORVA_Fiscal_Fechar_Cupom(1, 0); },
       {{0x05, {"1", "0", ""}}}, std::nullopt, 0, std::nullopt, 0x0A06},
      {"KORVA_Fiscal_Fechar_CupomEX", "iFecharCupomEX", {{"99/22", "1050"}},
       [](char* szOut) { return KORVA_Fiscal_Fechar_CupomEX(szOut); },
       // Classic, its payment goes first; with no ticket open the printer refuses it there.
       // The payment asks the payment table's file around it (the printer data, the form).
       {{0x04, {"1", "1050", "1", "", "1"}}, {0x05, {"1", "0", ""}}},
       Queries_t{{"99", "22"}, {"99", "01"}, {"14", "1"}, {"99", "01"}}, 0, "1050", 0x0A05},
      // A document of the cancel's own kind open is cancelled with 1F; none open, the last
      // one of its own kinds (99/"09") by its COO (the first counter of 99/"08").
      {"KORVA_Fiscal_Cancelar_Cupom", "iCancelarCupom", {{"16/05", "1"}},
       [](char*) { return KORVA_Fiscal_Cancelar_Cupom(); }, {{0x1F, {}}},
       Queries_t{{"16", "05"}}, 0, std::nullopt, 0x0A18},
      {"KORVA_Fiscal_Cancelar_Cupom", "iCancelarCupom", {{"16/05", "0"}, {"99/09", kLastTicket}},
       [](char*) { return KORVA_Fiscal_Cancelar_Cupom(); }, {{0x07, {"123"}}},
       Queries_t{{"16", "05"}, {"99", "09"}, {"99", "08"}}, 0, std::nullopt, 0x0A18},
      {"KORVA_Fiscal_Cancelar_CupomEX", "iCancelarCupomEX", {{"16/05", "1"}},
       [](char*) { return KORVA_Fiscal_Cancelar_CupomEX(); }, {{0x1F, {}}},
       Queries_t{{"16", "05"}}, 0, std::nullopt, 0x0A18},
      {"KORVA_Fiscal_Cancelar_CupomEX", "iCancelarCupomEX",
       {{"16/05", "0"}, {"99/09", kLastTicket}},
       [](char*) { return KORVA_Fiscal_Cancelar_CupomEX(); }, {{0x07, {"123"}}},
       Queries_t{{"16", "05"}, {"99", "09"}, {"99", "08"}}, 0, std::nullopt, 0x0A18},
      // The EX form also takes a credit voucher last.
      {"KORVA_Fiscal_Cancelar_CupomEX", "iCancelarCupomEX",
       {{"16/05", "0"}, {"99/09", "27|17122026|093015|1250"}},
       [](char*) { return KORVA_Fiscal_Cancelar_CupomEX(); }, {{0x07, {"123"}}},
       Queries_t{{"16", "05"}, {"99", "09"}, {"99", "08"}}, 0, std::nullopt, 0x0A18},
      // A non-fiscal voucher, a credit voucher or a report open.
      {"KORVA_NaoFiscal_Cancelar_Comprovante", "iCancelarComprovante", {{"16/05", "2"}},
       [](char*) { return KORVA_NaoFiscal_Cancelar_Comprovante(); }, {{0x1F, {}}},
       Queries_t{{"16", "05"}}, 0, std::nullopt, 0x0E18},
      {"KORVA_NaoFiscal_Cancelar_Comprovante", "iCancelarComprovante",
       {{"16/05", "0"}, {"99/09", kLastVoucher}},
       [](char*) { return KORVA_NaoFiscal_Cancelar_Comprovante(); }, {{0x07, {"123"}}},
       Queries_t{{"16", "05"}, {"99", "09"}, {"99", "08"}}, 0, std::nullopt, 0x0E18},
      {"KORVA_NaoFiscal_Cancelar_ComprovanteEX", "iCancelarComprovanteEX", {{"16/05", "3"}},
       [](char*) { return KORVA_NaoFiscal_Cancelar_ComprovanteEX(); }, {{0x1F, {}}},
       Queries_t{{"16", "05"}}, 0, std::nullopt, 0x0908},
      {"KORVA_NaoFiscal_Cancelar_ComprovanteEX", "iCancelarComprovanteEX",
       {{"16/05", "0"}, {"99/09", kLastVoucher}},
       [](char*) { return KORVA_NaoFiscal_Cancelar_ComprovanteEX(); }, {{0x07, {"123"}}},
       Queries_t{{"16", "05"}, {"99", "09"}, {"99", "08"}}, 0, std::nullopt, 0x0908},
      {"KORVA_Fiscal_Cancelar_Item", "iCancelarItem",
       {}, [](char*) { return KORVA_Fiscal_Cancelar_Item("005"); },
       {{0x03, {"5"}}}, std::nullopt, 0, std::nullopt, 0x0A18},
      {"KORVA_Fiscal_Cancelar_Ultimo_Item", "iCancelarItem", {},
       [](char*) { return KORVA_Fiscal_Cancelar_Ultimo_Item(); }, {{0x03, {"0"}}}, std::nullopt,
       0, std::nullopt, 0x0A18},
      {"KORVA_NaoFiscal_Cancelar_Item", "iCancelarItemNaoFiscal", {},
       [](char*) { return KORVA_NaoFiscal_Cancelar_Item("2"); }, {{0x03, {"2"}}}, std::nullopt,
       0, std::nullopt, 0x0E18},
      // The quantity goes in thousandths.
      {"KORVA_Fiscal_Cancelar_Item_Parcial", "iCancelarItemParcial", {},
       [](char*) { return KORVA_Fiscal_Cancelar_Item_Parcial("3", "150", 2); },
       {{0x97, {"3", "1500"}}}, std::nullopt, 0, std::nullopt, 0x0A15},
      // The flags inverted as the selectors, 0 for the last item.
      {"KORVA_Fiscal_Desconto_Acrescimo_Item", "iDescontoAcrescimoItem", {},
       [](char*) { return KORVA_Fiscal_Desconto_Acrescimo_Item("0150", 2, 1, 0); },
       {{0x1B, {"0", "1", "150", "0"}}}, std::nullopt, 0, std::nullopt, 0x0A04},
      {"KORVA_Fiscal_Desconto_Acrescimo_ItemEX", "iDescontoAcrescimoItemEX", {},
       [](char*) { return KORVA_Fiscal_Desconto_Acrescimo_ItemEX("4", "1000", 2, 0, 1); },
       {{0x1B, {"1", "0", "1000", "4"}}}, std::nullopt, 0, std::nullopt, 0x0A07},
      {"KORVA_NaoFiscal_Desconto_Acrescimo_Item", "iDescontoAcrescimoItemNaoFiscal", {},
       [](char*) { return KORVA_NaoFiscal_Desconto_Acrescimo_Item("25", 0, 0, 0); },
       {{0x1B, {"1", "1", "2500", "0"}}}, std::nullopt, 0, std::nullopt, 0x0E16},
      {"KORVA_NaoFiscal_Desconto_Acrescimo_ItemEX", "iDescontoAcrescimoItemNaoFiscalEX", {},
       [](char*) { return KORVA_NaoFiscal_Desconto_Acrescimo_ItemEX("2", "100", 2, 1, 1); },
       {{0x1B, {"0", "0", "100", "2"}}}, std::nullopt, 0, std::nullopt, 0x0E17},
      {"KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item", "iCancelarDescontoAcrescimoItem", {},
       [](char*) { return KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item(1); },
       {{0x1C, {"0", "0"}}}, std::nullopt, 0, std::nullopt, 0x0A18},
      {"KORVA_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX", "iCancelarDescontoAcrescimoItemEX", {},
       [](char*) { return KORVA_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX("4", 0); },
       {{0x1C, {"1", "4"}}}, std::nullopt, 0, std::nullopt, 0x0A18},
      {"KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Item",
       "iCancelarDescontoAcrescimoItemNaoFiscal",
       {},
       [](char*) { return KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Item(0); },
       {{0x1C, {"1", "0"}}}, std::nullopt, 0, std::nullopt, 0x0E18},
      {"KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX",
       "iCancelarDescontoAcrescimoItemNaoFiscalEX",
       {},
       [](char*) { return KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX("7", 1); },
       {{0x1C, {"0", "7"}}}, std::nullopt, 0, std::nullopt, 0x0E18},
      {"KORVA_Fiscal_Desconto_Acrescimo_Subtotal", "iDescontoAcrescimoSubtotal", {},
       [](char*) { return KORVA_Fiscal_Desconto_Acrescimo_Subtotal("500", 2, 1, 1); },
       {{0x1D, {"0", "0", "500"}}}, std::nullopt, 0, std::nullopt, 0x0A04},
      {"KORVA_NaoFiscal_Desconto_Acrescimo_Subtotal", "iDescontoAcrescimoSubtotalNaoFiscal", {},
       [](char*) { return KORVA_NaoFiscal_Desconto_Acrescimo_Subtotal("5", 0, 0, 0); },
       {{0x1D, {"1", "1", "500"}}}, std::nullopt, 0, std::nullopt, 0x0E16},
      {"KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal", "iCancelarAcrescimoDescontoSubtotal",
       {},
       [](char*) { return KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(1); },
       {{0x1E, {"0"}}}, std::nullopt, 0, std::nullopt, 0x0A18},
      {"KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal",
       "iCancelarDescontoAcrescimoSubtotalNaoFiscal",
       {},
       [](char*) { return KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal(0); },
       {{0x1E, {"1"}}}, std::nullopt, 0, std::nullopt, 0x0E18},

      // ---- Non-fiscal documents ----
      {"KORVA_NaoFiscal_Abrir_Comprovante", "iAbrirComprovante", {},
       [](char*) { return KORVA_NaoFiscal_Abrir_Comprovante("1.2", "Jo", "Rua", "", 0); },
       {{0x10, {"1.2", "Jo", "Rua"}}}, std::nullopt, 0, std::nullopt, 0x0E01},
      {"KORVA_NaoFiscal_Vender_Item", "iVenderItemNaoFiscal", {},
       [](char*) { return KORVA_NaoFiscal_Vender_Item("03", "1000", 2); },
       {{0x11, {"3", "1000"}}}, std::nullopt, 0, std::nullopt, 0x0E15},
      {"KORVA_NaoFiscal_Fechar_Comprovante", "iFecharComprovante", {{"16/05", "2"}},
       [](char*) { return KORVA_NaoFiscal_Fechar_Comprovante(1); }, {{0x12, {"1", ""}}},
       Queries_t{{"16", "05"}}, 0, std::nullopt, 0x0E06},
      {"KORVA_NaoFiscal_Fechar_CCD", "iFecharComprovante", {{"16/05", "3"}},
       [](char*) { return KORVA_NaoFiscal_Fechar_CCD(0); }, {{0x0A, {"0"}}},
       Queries_t{{"16", "05"}}, 0, std::nullopt, 0x0E06},
      {"KORVA_NaoFiscal_Fechar_Relatorio_Gerencial", "iFecharComprovante", {{"16/05", "4"}},
       [](char*) { return KORVA_NaoFiscal_Fechar_Relatorio_Gerencial(1); }, {{0x0A, {"1"}}},
       Queries_t{{"16", "05"}}, 0, std::nullopt, 0x0E06},
      {"KORVA_NaoFiscal_Abrir_Relatorio_Gerencial", "iAbrirRelatorioGerencialCall", {},
       [](char*) { return KORVA_NaoFiscal_Abrir_Relatorio_Gerencial("07"); },
       {{0x0C, {"7"}}}, std::nullopt, 0, std::nullopt, 0x0E01},
      {"KORVA_NaoFiscal_Cancelar_CCD", "iCancelarCcd", {},
       [](char*) { return KORVA_NaoFiscal_Cancelar_CCD("Cartao", "1000", 2, "", ""); },
       {{0x0D, {"123", "", "", ""}}}, Queries_t{{"99", "08"}}, 0, std::nullopt, 0x0902},
      {"KORVA_NaoFiscal_Nova_Via_CCD", "iNovaViaCcd",
       {}, [](char*) { return KORVA_NaoFiscal_Nova_Via_CCD(); },
       {{0x0E, {}}}, std::nullopt, 0, std::nullopt, 0x0908},
      {"KORVA_NaoFiscal_Reimprimir_CCD", "iReimprimirCcd", {},
       [](char*) { return KORVA_NaoFiscal_Reimprimir_CCD(); }, {{0x0F, {}}}, std::nullopt, 0,
       std::nullopt, 0x0908},
      // The forms by their names, looked up in the printer's table.
      {"KORVA_NaoFiscal_Cancelar_Pagamento", "iCancelarPagamento", {},
       [](char*) { return KORVA_NaoFiscal_Cancelar_Pagamento("Dinheiro", "Cartao", "1000", 2); },
       {{0x13, {"1", "2", "1000", "1", ""}}}, Queries_t{{"14", "0"}, {"14", "0"}}, 0,
       std::nullopt, 0x0E10},
      {"KORVA_NaoFiscal_Sangria", "iSangria",
       {}, [](char*) { return KORVA_NaoFiscal_Sangria("1000", 2); },
       {{0x17, {"2", "1000", ""}}}, std::nullopt, 0, std::nullopt, 0x0E01},
      {"KORVA_NaoFiscal_Fundo_Troco", "iFundoTroco", {},
       [](char*) { return KORVA_NaoFiscal_Fundo_Troco("5", 0); }, {{0x17, {"1", "500", ""}}},
       std::nullopt, 0, std::nullopt, 0x0E01},
      {"KORVA_NaoFiscal_Imprimir_Linha", "iImprimirLinha", {},
       [](char*) { return KORVA_NaoFiscal_Imprimir_Linha("Linha 1"); },
       {{0x09, {"Linha 1"}}}, std::nullopt, 0, std::nullopt, 0x0E02},
      {"KORVA_NaoFiscal_Imprimir_LinhaEX", "iImprimirLinhaEX", {},
       [](char*) { return KORVA_NaoFiscal_Imprimir_LinhaEX("Texto livre"); },
       {{0x09, {"Texto livre"}}}, std::nullopt, 0, std::nullopt, 0x0E02},
      {"KORVA_NaoFiscal_Imprimir_15Linhas", "iImprimir15Linhas", {},
       [](char*) {
         return KORVA_NaoFiscal_Imprimir_15Linhas("A", "B", "", "D", "", "", "", "", "", "", "",
                                                  "", "", "", "");
       },
       {{0x09, {"A\nB\n\nD"}}}, std::nullopt, 0, std::nullopt, 0x0E32},
      {"KORVA_NaoFiscal_Imprimir_Codigo_Barras", "iImprimirCodigoBarras", {},
       [](char*) { return KORVA_NaoFiscal_Imprimir_Codigo_Barras(2, 50, 2, 0, 0, "123"); },
       {{0x09, {std::string("\x1B\x80\x02\x32\x02\x30\x30", 7) + "123"}}}, std::nullopt, 0,
       std::nullopt, 0x0E02},
      // An empty bar code goes as the empty line.
      {"KORVA_NaoFiscal_Imprimir_Codigo_Barras", "iImprimirLinhaCodigoBarras", {},
       [](char*) { return KORVA_NaoFiscal_Imprimir_Codigo_Barras(2, 50, 2, 0, 0, ""); },
       {{0x09, {""}}}, std::nullopt, 0, std::nullopt, 0},

      // ---- Reports and printer functions ----
      {"KORVA_Gaveta_Abrir", "iAbrirGaveta",
       {}, [](char*) { return KORVA_Gaveta_Abrir('x'); }, {{0x06, {}}},
       std::nullopt, 0, std::nullopt, 0x0707},
      {"KORVA_Impressora_Abrir_Gaveta", "iAbrirGaveta", {},
       [](char*) { return KORVA_Impressora_Abrir_Gaveta(); }, {{0x06, {}}}, std::nullopt, 0,
       std::nullopt, 0x0707},
      {"KORVA_Impressora_Cortar_Papel", "iImpressoraCortarPapel", {},
       [](char*) { return KORVA_Impressora_Cortar_Papel(); }, {{0x0B, {}}}, std::nullopt, 0,
       std::nullopt, 0x0702},
      {"KORVA_Impressora_Avancar_Papel", "iImpressoraAvancarPapel", {},
       [](char*) { return KORVA_Impressora_Avancar_Papel(3); }, {}, Queries_t{{"99", "35&3"}},
       0, std::nullopt, 0x0701},
      {"KORVA_Config_Corte_Papel", "iConfigCortePapel",
       {}, [](char*) { return KORVA_Config_Corte_Papel(1); }, {},
       Queries_t{{"99", "34&1"}}, 0, std::nullopt, 0x0754},
      // Printed by dates, complete: mode 0 with the range kind 1.
      {"KORVA_RelatorioFiscal_Leitura_MF", "iLeituraMF", {},
       [](char*) {
         return KORVA_RelatorioFiscal_Leitura_MF("01122026", "15122026", 0x04 | 0x01, nullptr,
                                                 "", nullptr, 0);
       },
       {{kMemoryReadingCode, {"0", "1", "0", "01122026", "15122026"}}}, std::nullopt, 0,
       std::nullopt, 0x0910},
      // Returned by counters, simplified: mode 1, the text and its length handed out.
      {"KORVA_RelatorioFiscal_Leitura_MF", "iLeituraMF", {},
       [](char* szOut) {
         unsigned int uLength = 0;
         const int iResult =
             KORVA_RelatorioFiscal_Leitura_MF("0001", "0002", 0x08 | 0x02, szOut, "", &uLength, 64);
         return iResult == 0 && uLength == 2 ? 0 : 99;
       },
       {{kMemoryReadingCode, {"1", "0", "1", "0001", "0002"}}}, std::nullopt, 0, "MF", 0x0910},
      {"KORVA_RelatorioFiscal_ReducaoZ", "iReducaoZ", {{"1/05", "0"}},
       [](char* szOut) { return KORVA_RelatorioFiscal_ReducaoZ("18122026", "103000", 'e', szOut); },
       {{kReductionCode, {"18122026", "103000", "1"}}}, std::nullopt, 0, "0042", 0x0801},

      // ---- Configuration ----
      // The next free index after the rows the printer's table holds.
      {"KORVA_Config_Aliquota", "iConfigAliquota", {{"11/0", "01|T|1800|02|S|0500"}},
       [](char*) { return KORVA_Config_Aliquota("1800", 0); }, {{0x51, {"3", "T", "1800"}}},
       Queries_t{{"11", "0"}}, 0, std::nullopt, 0x0540},
      {"KORVA_Config_Forma_Pagamento", "iConfigFormaPagamento", {},
       [](char*) { return KORVA_Config_Forma_Pagamento(1, "05", "Vale"); },
       {{0x54, {"5", "Vale", "1"}}}, std::nullopt, 0, std::nullopt, 0x050C},
      {"KORVA_Config_Forma_PagamentoEX", "iConfigFormaPagamentoEX", {},
       [](char*) { return KORVA_Config_Forma_PagamentoEX(0, "Ticket"); },
       {{0x54, {"3", "Ticket", "0"}}}, Queries_t{{"14", "0"}}, 0, std::nullopt, 0x0902},
      {"KORVA_Config_Relatorio_Gerencial", "iConfigRelatorioGerencial", {{"13/0", "01|Vendas"}},
       [](char*) { return KORVA_Config_Relatorio_Gerencial("Sangrias"); },
       {{0x56, {"2", "Sangrias"}}}, std::nullopt, 0, std::nullopt, 0x0570},
      {"KORVA_Config_Totalizador_NaoFiscal", "iConfigTotalizadorNaoFiscal",
       {{"12/0", "01|Sangria|02|Suprimento"}},
       [](char* szOut) {
         int iNumber = 0;
         const int iResult = KORVA_Config_Totalizador_NaoFiscal("Recarga", &iNumber);
         std::snprintf(szOut, 8, "%d", iNumber);
         return iResult;
       },
       {{0x55, {"3", "Recarga", "E"}}}, std::nullopt, 0, "3", 0x0572},
      // The printer's clock shows it off: it is switched on.
      {"KORVA_Config_Horario_Verao", "iConfigHorarioVerao", {{"9/0", "18122026103000"}},
       [](char*) { return KORVA_Config_Horario_Verao(); }, {{0x50, {"1"}}}, std::nullopt, 0,
       std::nullopt, 0x0510},
      {"KORVA_Config_Operador", "iConfigOperador",
       {}, [](char*) { return KORVA_Config_Operador("JOAO"); },
       {{0x9A, {"JOAO"}}}, std::nullopt, 0, std::nullopt, 0x0550},
      {"KORVA_Fiscal_Dados_Consumidor", "iDadosConsumidor", {},
       [](char*) {
         return KORVA_Fiscal_Dados_Consumidor("12.345.678/0001-90", "Loja", "Av B", "", 0);
       },
       {{0x95, {"12345678000190", "Loja", "Av B"}}}, std::nullopt, 0, std::nullopt, 0},
      {"KORVA_Fiscal_Mensagem_Aplicacao", "iMensagemAplicacao", {},
       [](char*) { return KORVA_Fiscal_Mensagem_Aplicacao("Obrigado", "Volte"); },
       {{0x18, {kLineOf42 + "Volte"}}}, std::nullopt, 0, std::nullopt, 0x0A23},
      {"KORVA_Config_Mensagem_Aplicacao_Auto", "iConfigMensagemAplicacaoAuto", {},
       [](char*) { return KORVA_Config_Mensagem_Aplicacao_Auto("Obrigado", "Volte"); },
       {{0x18, {kLineOf42 + "Volte" + std::string(37, ' ')}}}, std::nullopt, 0, std::nullopt,
       0},
      // Turned off: the printer's message is emptied.
      {"KORVA_Config_Mensagem_Aplicacao_Auto", "iConfigMensagemAplicacaoAuto", {},
       [&app](char*) {
         const int iResult = KORVA_Config_Mensagem_Aplicacao_Auto("", "");
         return app.bAutoAppMessage == 0 ? iResult : 99;
       },
       {{0x18, {""}}}, std::nullopt, 0, std::nullopt, 0},

      // ---- Queries in the classic layouts ----
      {"KORVA_Obter_Hora_Relogio", "iObterHoraRelogio", {{"9/0", "18122026103000"}},
       [](char* szOut) { return KORVA_Obter_Hora_Relogio(szOut); }, {},
       Queries_t{{"9", "0"}}, 0, "18122026103000", 0x0502},
      // The open day is the one after the last reduction (41).
      {"KORVA_Obter_Data_Hora_Jornada", "iObterDataHoraJornada",
       {{"1/4", "010041"}, {"17/42", "0|17122026|17122026080000"}},
       [](char* szOut) { return KORVA_Obter_Data_Hora_Jornada(szOut); }, {},
       Queries_t{{"1", "4"}, {"17", "42"}}, 0, "17122026080000", 0x080A},
      {"KORVA_Obter_Dados_Jornada", "iObterDadosJornada",
       {{"99/21", "17122026|080000|18122026|103000|1|2|3|4|5|6|S|N|S"}},
       [](char* szOut) { return KORVA_Obter_Dados_Jornada(szOut); }, {},
       Queries_t{{"99", "21"}}, 0,
       "1712202608000018122026103000000001000002000003000004000005000006101", 0x080A},
      {"KORVA_Obter_GT", "iObterGT",
       {{"4/01", "123456"}}, [](char* szOut) { return KORVA_Obter_GT(szOut); },
       {}, Queries_t{{"4", "01"}}, 0, "000000000000123456", 0x0906},
      {"KORVA_Obter_Total_Bruto", "iObterTotalBruto", {{"4/02", "98765"}},
       [](char* szOut) { return KORVA_Obter_Total_Bruto(szOut); }, {}, Queries_t{{"4", "02"}},
       0, "00000000000098765", 0x0906},
      {"KORVA_Obter_Total_Troco", "iObterTotalTroco", {{"7/21", "250"}},
       [](char* szOut) { return KORVA_Obter_Total_Troco(szOut); }, {}, Queries_t{{"7", "21"}},
       0, "250", 0x0906},
      {"KORVA_Obter_Dados_Usuario", "iObterDadosUsuario",
       {{"15/08", "12.345.678/0001-90"}, {"15/09", "IE123"}, {"15/10", "IM9"}},
       [](char* szOut) { return KORVA_Obter_Dados_Usuario(szOut); }, {},
       Queries_t{{"15", "08"}, {"15", "09"}, {"15", "10"}}, 0,
       "12.345.678/0001-90          IE123            IM9", 0x0507},
      {"KORVA_Obter_Cliche_Usuario", "iObterClicheUsuario",
       {{"15/15", "LOJA"}, {"15/16", "RUA"}, {"15/17", "CIDADE"}},
       [](char* szOut) { return KORVA_Obter_Cliche_Usuario(szOut); }, {},
       Queries_t{{"15", "15"}, {"15", "16"}, {"15", "17"}}, 0,
       "LOJA" + std::string(36, ' ') + "RUA" + std::string(37, ' ') + "CIDADE" +
           std::string(34, ' '),
       0},
      {"KORVA_Obter_Simbolo_Moeda", "iObterSimboloMoeda", {{"15/11", "R$"}},
       [](char* szOut) { return KORVA_Obter_Simbolo_Moeda(szOut); }, {},
       Queries_t{{"15", "11"}}, 0, "  R$", 0x0581},
      {"KORVA_Obter_Casas_Decimais", "iObterCasasDecimais", {{"15/12", "3"}, {"15/13", "2"}},
       [](char* szOut) { return KORVA_Obter_Casas_Decimais(szOut); }, {},
       Queries_t{{"15", "12"}, {"15", "13"}}, 0, "003002", 0x0585},
      {"KORVA_Obter_Estado_Cupom", "iObterEstadoCupom", {{"16/05", "1"}},
       [](char* szOut) { return KORVA_Obter_Estado_Cupom(szOut); }, {},
       Queries_t{{"16", "05"}}, 0, "01", 0x0001},
      {"KORVA_Obter_Estado_Horario_Verao", "iObterEstadoHorarioVerao", {{"9/0", "18122026103000V"}},
       [](char* szOut) {
         int iState = 7;
         const int iResult = KORVA_Obter_Estado_Horario_Verao(&iState);
         std::snprintf(szOut, 8, "%d", iState);
         return iResult;
       },
       {}, Queries_t{{"9", "0"}}, 0, "1", 0x0511},
      {"KORVA_Obter_Informacao_Item", "iObterInformacaoItem",
       {{"99/32&3", "7891234567890|1000|UN|1299|T1|1299|0|0"}},
       [](char* szOut) { return KORVA_Obter_Informacao_Item("3", szOut); }, {},
       Queries_t{{"99", "32&3"}}, 0,
       " 7891234567890" "00001000" " UN" "000000001299" "T1" "000000001299" "000000000000"
       "000000000000",
       0x0001},
      // The last reduction's counter is the answer of 1/"04" from its third character.
      {"KORVA_Obter_Dados_Ultima_RZ", "iObterDadosUltimaRZ",
       {{"1/04", "010041"}, {"99/30&41", kRzAnswer},
                                        {"17/0041", "41|01122026|17122026230000"}},
       [](char* szOut) {
         const int iResult = KORVA_Obter_Dados_Ultima_RZ(szOut);
         szOut[8 + 6 + 1 + 8 + 6 + 8] = '\0';  // the head and the first scalar
         return iResult;
       },
       {}, Queries_t{{"1", "04"}, {"99", "30&41"}, {"17", "0041"}}, 0,
       "HEAD0001   HD2X1712202623000001122026", 0x0907},
      {"KORVA_Obter_Total_Jornada", "iObterTotalJornada",
       {{"99/30&41", kRzAnswer}, {"17/41", "41|01122026|17122026230000"}},
       [](char* szOut) { return KORVA_Obter_Total_Jornada('T', "41", szOut); }, {},
       Queries_t{{"99", "30&41"}, {"17", "41"}}, 0, DayTotals(), 0x090D},

      // ---- The counters, totals, line counts, cutter, operator and last document: the
      // information item alone, written in the classic layout ----
      {"KORVA_Obter_Dados_Impressora", "iObterDadosImpressora",
       {{"99/01", "AB123|KORVA|QRT-1|X|Y|01.02.03|a|b|c"}},
       [&app](char* szOut) {
         // The classic path keeps its answer a while: asked afresh.
         app.command.ClearCachedReplies();
         return KORVA_Obter_Dados_Impressora(szOut);
       },
       {}, Queries_t{{"99", "01"}}, 0,
       Right("AB123", 20) + Right("KORVA", 20) + Right("QRT-1", 20) + Right("X", 20) +
           Right("Y", 20) + "01.02.03",
       0x0402},
      {"KORVA_Obter_Numero_Ultimo_Item", "iObterNumeroUltimoItem", {{"99/03", "7"}},
       [](char* szOut) { return KORVA_Obter_Numero_Ultimo_Item(szOut); }, {},
       Queries_t{{"99", "03"}}, 0, "007", 0x0903},
      {"KORVA_Obter_Caracteres_Linha", "iObterCaracteresLinha", {{"99/05", "48"}},
       [](char* szOut) { return KORVA_Obter_Caracteres_Linha(szOut); }, {},
       Queries_t{{"99", "05"}}, 0, "048", 0x0905},
      {"KORVA_Obter_Contadores", "iObterContadores", {{"99/08", kCounters}},
       [](char* szOut) { return KORVA_Obter_Contadores(szOut); }, {}, Queries_t{{"99", "08"}}, 0,
       "000124000046000003000004000005000006000007000008000009000010000011000012000013000014",
       0x0907},
      {"KORVA_Obter_Informacao_Ultimo_Documento", "iObterInformacaoUltimoDocumento",
       {{"99/09", "24|17122026|93015|1250"}},
       [](char* szOut) { return KORVA_Obter_Informacao_Ultimo_Documento(szOut); }, {},
       Queries_t{{"99", "09"}}, 0, "24" "17122026" "093015" "00000000001250", 0x0908},
      // DDMMYYYY as YYYYMMDD, the time with its leading zero.
      {"iObterDataHoraUltimoDocumento", "iObterDataHoraUltimoDocumento",
       {{"99/09", "1|17122026|93015|0"}},
       [&app](char* szOut) {
         char szDate[9] = "", szTime[7] = "";
         const int iResult = app.iObterDataHoraUltimoDocumento(szDate, szTime);
         std::snprintf(szOut, 32, "%s %s", szDate, szTime);
         return iResult;
       },
       {}, Queries_t{{"99", "09"}}, 0, "20261217 093015", 0x0908},
      // Build 244 and on: both figures of the gross sale.
      {"KORVA_Obter_Venda_Bruta", "iObterVendaBrutaNova", {{"99/13", "123456|654321|1050"}},
       [](char* szOut) {
         char szDay[24] = "", szLast[24] = "";
         const int iResult = KORVA_Obter_Venda_Bruta(szDay, szLast);
         std::snprintf(szOut, 64, "%s/%s", szDay, szLast);
         return iResult;
       },
       {}, Queries_t{{"99", "13"}}, 0, "123456/654321", 0x090C},
      {"iObterVendaBrutaMemoria", "iObterVendaBrutaMemoria", {{"99/13", "1|2345|3"}},
       [&app](char* szOut) { return app.iObterVendaBrutaMemoria(szOut); }, {},
       Queries_t{{"99", "13"}}, 0, "2345", 0x090C},
      // Below build 244 the export reads the day's gross sale: the gross total's figure.
      {"iObterVendaBruta", "iObterVendaBruta", {{"4/02", "98765"}},
       [&app](char* szOut) { return app.iObterVendaBruta(szOut); }, {}, Queries_t{{"4", "02"}},
       0, "98765", 0x0906},
      {"KORVA_Obter_Log_Comandos", "iObterLogComandos", {{"99/14", "0A010A02"}},
       [](char* szOut) {
         char szLog[271] = "", szSize[4] = "";
         const int iResult = KORVA_Obter_Log_Comandos(szLog, szSize);
         std::snprintf(szOut, 300, "%s/%s", szLog, szSize);
         return iResult;
       },
       {}, Queries_t{{"99", "14"}}, 0, "0A010A02/008", 0x0230},
      // The classic path keeps the user data a while: asked afresh.
      {"KORVA_Obter_Numero_ECF_Loja", "iObterNumeroECFLoja", {{"99/15", kUserData}},
       [&app](char* szOut) {
         app.command.ClearCachedReplies();
         return KORVA_Obter_Numero_ECF_Loja(szOut);
       },
       {}, Queries_t{{"99", "15"}}, 0, "  70012", 0x0507},
      {"KORVA_Obter_Numero_Usuario", "iObterNumeroUsuario", {{"99/15", kUserData}},
       [&app](char* szOut) {
         app.command.ClearCachedReplies();
         return KORVA_Obter_Numero_Usuario(szOut);
       },
       {}, Queries_t{{"99", "15"}}, 0, "3", 0x0507},
      {"KORVA_Obter_Cliche_UsuarioEX", "iObterClicheUsuarioEX",
       {{"15/15", "LOJA"}, {"15/16", "RUA"}, {"15/17", "CIDADE"}},
       [&app](char* szOut) {
         app.command.ClearCachedReplies();
         return KORVA_Obter_Cliche_UsuarioEX(szOut);
       },
       {}, Queries_t{{"15", "15"}, {"15", "16"}, {"15", "17"}}, 0,
       "LOJA" + std::string(52, ' ') + "RUA" + std::string(53, ' ') + "CIDADE" +
           std::string(50, ' '),
       0x0507},
      {"KORVA_Obter_Desconto_Iss", "iObterDescontoIss", {{"99/16", "S"}},
       [](char* szOut) { return KORVA_Obter_Desconto_Iss(szOut); }, {}, Queries_t{{"99", "16"}},
       0, "S", 0x0513},
      {"KORVA_Obter_Operador", "iObterOperador", {{"99/17", "MARIA"}},
       [](char* szOut) { return KORVA_Obter_Operador(szOut); }, {}, Queries_t{{"99", "17"}}, 0,
       "MARIA", 0x0551},
      {"KORVA_Obter_Codigo_GT", "iObterCodigoGT", {{"99/18", "ABC123"}},
       [](char* szOut) { return KORVA_Obter_Codigo_GT(szOut); }, {}, Queries_t{{"99", "18"}}, 0,
       "ABC123", 0x0561},
      {"KORVA_Obter_Estado_Corte_Papel", "iObterEstadoCortePapel", {{"99/20", "S"}},
       [](char* szOut) {
         int iState = 7;
         const int iResult = KORVA_Obter_Estado_Corte_Papel(&iState);
         std::snprintf(szOut, 8, "%d", iState);
         return iResult;
       },
       {}, Queries_t{{"99", "20"}}, 0, "1", 0x0755},
      {"KORVA_Fiscal_Obter_SubTotal", "iObterSubTotal", {{"99/22", "1050"}},
       [](char* szOut) { return KORVA_Fiscal_Obter_SubTotal(szOut); }, {},
       Queries_t{{"99", "22"}}, 0, "1050", 0x090C},
      // A subtotal of 0 stands with a ticket open, or with a ticket last and nothing open.
      {"KORVA_Fiscal_Obter_SubTotal", "iObterSubTotal",
       {{"99/22", "0"}, {"16/05", "0"}, {"99/09", kLastTicket}},
       [](char* szOut) { return KORVA_Fiscal_Obter_SubTotal(szOut); }, {},
       Queries_t{{"99", "22"}, {"16", "05"}, {"99", "09"}}, 0, "0", 0x090C},
      // The build is the statistics' last figure; it is kept until the port closes, so it is
      // asked afresh.
      {"KORVA_Get_Firmware_Build", "iGetFirmwareBuild", {{"99/12", kStatistics}},
       [&app](char* szOut) {
         app.szFirmwareBuild.MarkUnread();
         int iSupport = 7;
         const int iResult = KORVA_Get_Firmware_Build(szOut, &iSupport);
         std::snprintf(szOut + std::strlen(szOut), 8, "/%d", iSupport);
         return iResult;
       },
       {}, Queries_t{{"99", "12"}}, 0, "300/0", 0x090B},
      // The printed lines and memory states: one answer, each query its own figures.
      {"KORVA_Obter_Linhas_Impressas", "iObterLinhasImpressas",
       {{"99/12", kStatistics}},
       [](char* szOut) { return KORVA_Obter_Linhas_Impressas(szOut); }, {},
       Queries_t{{"99", "12"}}, 0, "000000001", 0x090B},
      {"KORVA_Obter_Linhas_Impressas_Vendas", "iObterLinhasImpressasVendas",
       {{"99/12", kStatistics}},
       [](char* szOut) { return KORVA_Obter_Linhas_Impressas_Vendas(szOut); }, {},
       Queries_t{{"99", "12"}}, 0, "000000002", 0x090B},
      {"KORVA_Obter_Linhas_Impressas_RG", "iObterLinhasImpressasRG",
       {{"99/12", kStatistics}},
       [](char* szOut) { return KORVA_Obter_Linhas_Impressas_RG(szOut); }, {},
       Queries_t{{"99", "12"}}, 0, "000000003", 0x090B},
      {"KORVA_Obter_Linhas_Impressas_CCD", "iObterLinhasImpressasCCD",
       {{"99/12", kStatistics}},
       [](char* szOut) { return KORVA_Obter_Linhas_Impressas_CCD(szOut); }, {},
       Queries_t{{"99", "12"}}, 0, "000000004", 0x090B},
      {"KORVA_Obter_Linhas_Impressas_Pagamentos", "iObterLinhasImpressasPagamentos",
       {{"99/12", kStatistics}},
       [](char* szOut) { return KORVA_Obter_Linhas_Impressas_Pagamentos(szOut); }, {},
       Queries_t{{"99", "12"}}, 0, "000000005", 0x090B},
      {"KORVA_Obter_Total_Itens_Vendidos", "iObterTotalItensVendidos",
       {{"99/12", kStatistics}},
       [](char* szOut) { return KORVA_Obter_Total_Itens_Vendidos(szOut); }, {},
       Queries_t{{"99", "12"}}, 0, "000000008", 0x090B},
      {"KORVA_Obter_Total_Leituras_X_Impressas", "iObterTotalLeiturasXImpressas",
       {{"99/12", kStatistics}},
       [](char* szOut) { return KORVA_Obter_Total_Leituras_X_Impressas(szOut); }, {},
       Queries_t{{"99", "12"}}, 0, "000000009", 0x090B},
      {"KORVA_Obter_Estado_Memoria_Fiscal", "iObterEstadoMemoriaFiscal",
       {{"99/12", kStatistics}},
       [](char* szOut) { return KORVA_Obter_Estado_Memoria_Fiscal(szOut); }, {},
       Queries_t{{"99", "12"}}, 0, "000000011000000012", 0x090B},
      {"KORVA_Obter_Estado_MFD", "iObterEstadoMFD",
       {{"99/12", kStatistics}},
       [](char* szOut) { return KORVA_Obter_Estado_MFD(szOut); }, {},
       Queries_t{{"99", "12"}}, 0, "000000014000000015", 0x090B},
      {"KORVA_Obter_Estado_Microchaves", "iObterEstadoMicrochaves",
       {{"99/12", kStatistics}},
       [](char* szOut) { return KORVA_Obter_Estado_Microchaves(szOut); }, {},
       Queries_t{{"99", "12"}}, 0, "N", 0x090B},

      // Reached by no export on its own: the export's own form above runs it after its checks.
      {"iAbrirRelatorioGerencial", "iAbrirRelatorioGerencial", {},
       [&app](char*) { return app.iAbrirRelatorioGerencial("05"); }, {{0x0C, {"5"}}},
       std::nullopt, 0, std::nullopt, 0x0E01},

      // ---- The classic operations that took their branch before: the sale, the payments,
      // the voucher and its instalment, the tables, the message, the X reading, the raw line
      // and the logo ----
      {"KORVA_Fiscal_Vender_Item", "iVenderItem", {{"5/0", kRates}},
       [](char*) {
         return KORVA_Fiscal_Vender_Item("7", "CAFE", "1500", 3, "", "1299", 2, "T1800", 1);
       },
       {{0x02, {"007", "CAFE", "T01", "UN", "1500", "3", "1299", "2", "T"}}}, std::nullopt, 0,
       std::nullopt, 0x0A02},
      {"KORVA_Fiscal_Vender_Item_AD", "iVenderItemAD", {{"5/0", kRates}},
       [](char*) {
         return KORVA_Fiscal_Vender_Item_AD("8", "PAO", "2", 0, "KG", "350", 2, "S0500", 1, 0, 0);
       },
       {{0x02, {"008", "PAO", "S2", "KG", "2", "0", "350", "2", "T"}}}, std::nullopt, 0,
       std::nullopt, 0x0A02},
      {"KORVA_Fiscal_Pagamento", "iPagamento", {},
       [](char*) { return KORVA_Fiscal_Pagamento("CARTAO", "1050", 2, "Visa", ""); },
       {{0x04, {"2", "1050", "1", "Visa", "1"}}}, std::nullopt, 0, std::nullopt, 0x0A05},
      {"KORVA_NaoFiscal_Pagamento", "iPagamentoNaoFiscal", {},
       [](char*) { return KORVA_NaoFiscal_Pagamento("01", "500", 2, "", ""); },
       {{0x04, {"1", "500", "1", "", "1"}}}, std::nullopt, 0, std::nullopt, 0x0E1A},
      {"KORVA_NaoFiscal_Abrir_CCD", "iAbrirCcd", {},
       [](char*) { return KORVA_NaoFiscal_Abrir_CCD("02", "700", 2, "3"); },
       {{0x08, {"0", "2", "3", "1", "", "", ""}}}, std::nullopt, 0, std::nullopt, 0x0E30},
      {"KORVA_NaoFiscal_Nova_Parcela_CCD", "iNovaParcelaCcd", {},
       [](char*) { return KORVA_NaoFiscal_Nova_Parcela_CCD(); },
       {{0x08, {"0", "2", "3", "2", "", "", ""}}}, std::nullopt, 0, std::nullopt, 0x0908},
      {"KORVA_Obter_Tabela_Pagamentos", "iObterTabelaPagamentos", {{"99/36", "1|Dinheiro|150|0|0"}},
       [](char* szOut) { return KORVA_Obter_Tabela_Pagamentos(szOut); }, {},
       Queries_t{{"99", "36"}}, 0, std::nullopt, 0x0902},
      {"KORVA_Obter_Tabela_NaoFiscais", "iObterTabelaNaoFiscais", {{"12/0", ""}, {"3/0", ""}},
       [](char* szOut) { return KORVA_Obter_Tabela_NaoFiscais(szOut); }, {},
       Queries_t{{"12", "0"}, {"3", "0"}}, 0, std::nullopt, 0x0902},
      {"KORVA_Obter_Tabela_Relatorios_Gerenciais", "iObterTabelaRelatoriosGerenciais",
       {{"13/0", "01|Vendas"}, {"2/0", "01|3"}},
       [](char* szOut) { return KORVA_Obter_Tabela_Relatorios_Gerenciais(szOut); }, {},
       Queries_t{{"13", "0"}, {"2", "0"}}, 0, std::nullopt, 0x0902},
      {"KORVA_Obter_Tabela_Aliquotas_Cupom", "iObterTabelaAliquotasCupom",
       {{"99/31", "T01|1800|500"}},
       [](char* szOut) {
         char szIcms[18], szIss[18];
         return KORVA_Obter_Tabela_Aliquotas_Cupom(szOut, szIcms, szIss);
       },
       {}, std::nullopt, 0, std::nullopt, 0x0906},
      {"KORVA_Fiscal_Imprimir_Mensagem", "iImprimirMensagem", {},
       [&app](char*) {
         const int iResult =
             KORVA_Fiscal_Imprimir_Mensagem("Volte", "sempre", "", "", "", "", "", "");
         const bool bKept = std::string(app.szPendingMessage) == "Volte\nsempre";
         app.iPendingMessageLength = 0;
         app.szPendingMessage[0] = '\0';
         return bKept ? iResult : 99;
       },
       {}, std::nullopt, 0, std::nullopt, 0x0A22},
      {"KORVA_RelatorioFiscal_LeituraX", "iLeituraX", {},
       [](char*) { return KORVA_RelatorioFiscal_LeituraX(); }, {{0x14, {"0"}}}, std::nullopt, 0,
       std::nullopt, 0x0802},
      {"KORVA_RelatorioFiscal_Salvar_LeituraX", "iSalvarLeituraX", {},
       [](char*) { return KORVA_RelatorioFiscal_Salvar_LeituraX("\\lx.txt"); },
       {{0x14, {"1"}}}, std::nullopt, 0, std::nullopt, 0x0802},
      {"KORVA_Send_From_FileEX", "iSendFromFileEX", {},
       [](char* szOut) { return KORVA_Send_From_FileEX("0B|", szOut); }, {{0x0B, {}}},
       std::nullopt, 0, std::nullopt, 0},
      {"KORVA_Config_Logotipo", "iConfigLogotipo", {},
       [](char*) { return KORVA_Config_Logotipo("0A1b", 4, "12"); }, {},
       Queries_t{{"99", std::string("41&\x12\x0A\x1B", 6)}}, 0, std::nullopt, 0x0520},
      {"KORVA_Config_Habilita_Logotipo", "iConfigHabilitaLogotipo", {},
       [](char*) { return KORVA_Config_Habilita_Logotipo(1); }, {},
       Queries_t{{"99", std::string("42&\x01\x01", 5)}}, 0, std::nullopt, 0x0591},
      {"KORVA_Config_Habilita_LogotipoEX", "iConfigHabilitaLogotipoEX", {},
       [](char*) { return KORVA_Config_Habilita_LogotipoEX(0); }, {},
       Queries_t{{"99", std::string("42&\x00\x01", 5)}}, 0, std::nullopt, 0x0591},
  };
}

// The classic operations whose first step is their branch to the newer set, as the source
// shows them: each is a row of the table.
std::set<std::string> BranchedOperations() {
  static const std::regex kSignature(R"(^(?:virtual )?int CNorvaneApp::(\w+)\()");
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(SourcePath("operations"))) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream file(entry.path());
    std::string sLine, sFunction;
    bool bBodyNext = false;
    while (std::getline(file, sLine)) {
      std::smatch match;
      if (bBodyNext) {
        if (sLine.rfind("  if (iIsQrtProtocol() != 0)", 0) == 0) names.insert(sFunction);
        bBodyNext = false;
        sFunction.clear();
      } else if (std::regex_search(sLine, match, kSignature)) {
        sFunction = match[1];
      }
      if (!sFunction.empty() && !sLine.empty() && sLine.back() == '{') bBodyNext = true;
    }
  }
  return names;
}

class QrtClassicRoutesTest : public CQrtClassicTest {
 protected:
  void SetUp() override {
    CQrtClassicTest::SetUp();
    // The first call's printer checks and the firmware build are classic reads, done before.
    App().bFirstCommand = 0;
    App().iFirmwareBuild = 300;
    m_base = {{"14/0", "1|Dinheiro|0|2|Cartao|1"}, {"99/08", "000123|000045|000002"},
              {"16/05", "0"}, {"9/0", "18122026103000"}};
    m_sim.SetQrtReply(kMemoryReadingCode, Answer({std::string("MF") + stSimQrtReply::kExtraByte}));
    m_sim.SetQrtReply(kReductionCode, Answer({"0042"}));
    m_sim.SetQrtReply(kXReadingCode,
                      Answer({std::string("LEITURA X \x80") + stSimQrtReply::kExtraByte}));
  }
  void Script(const Answers_t& answers) {
    m_answers.clear();
    for (const auto& [sQuery, sData] : m_base) Give(sQuery, sData);
    for (const auto& [sQuery, sData] : answers) Give(sQuery, sData);
  }
  // Sends the requests since the last call apart: the commands and the information queries.
  void Split(Commands_t& commands, Queries_t& queries) {
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.bQrtCode == kInformationCode) {
        queries.push_back(request.qrtFields);
      } else {
        commands.push_back({request.bQrtCode, request.qrtFields});
      }
    }
    m_sim.ClearTrace();
  }

  Answers_t m_base;
};

TEST_F(QrtClassicRoutesTest, EveryClassicTwinSendsTheNewerSetsCommand) {
  for (const stRoute& route : Routes(App())) {
    SCOPED_TRACE(route.szName);
    Script(route.answers);
    m_sim.ClearTrace();
    std::vector<char> out(4096, '\0');
    EXPECT_EQ(route.call(out.data()), route.iResult);
    Commands_t commands;
    Queries_t queries;
    Split(commands, queries);
    EXPECT_EQ(commands, route.commands);
    if (route.queries) {
      EXPECT_EQ(queries, *route.queries);
    }
    if (route.out) {
      EXPECT_EQ(std::string(out.data()), *route.out);
    }
  }
}

TEST_F(QrtClassicRoutesTest, TheTableDrivesEveryBranchedOperation) {
  std::set<std::string> driven;
  for (const stRoute& route : Routes(App())) driven.insert(route.szOperation);
  const std::set<std::string> branched = BranchedOperations();
  EXPECT_GT(branched.size(), 80u);
  for (const std::string& sName : branched) EXPECT_TRUE(driven.count(sName)) << sName;
  // Reached through a helper of their own file whose first step is the branch.
  const std::set<std::string> kThroughHelper = {
      "iVenderItem", "iObterLinhasImpressas", "iObterLinhasImpressasVendas",
      "iObterLinhasImpressasRG", "iObterLinhasImpressasCCD", "iObterLinhasImpressasPagamentos",
      "iObterTotalItensVendidos", "iObterTotalLeiturasXImpressas", "iObterEstadoMemoriaFiscal",
      "iObterEstadoMFD", "iObterEstadoMicrochaves"};
  for (const std::string& sName : driven) {
    if (kThroughHelper.count(sName)) continue;
    EXPECT_TRUE(branched.count(sName)) << sName;
  }
}

// The information items of type 99 the library reads, with the classic command each stands
// for and that command's classic readers (plus the gross total's reader of the day's gross
// sale, and the figures the newer set keeps elsewhere). Every reader named has its row in the
// table above, and that row asks the item.
struct stInformationItem {
  const char* szIndex;
  uint16_t wClassic;  // 0: no classic command stands for it
  std::vector<std::string> readers;
};

const stInformationItem kTypeNinetyNine[] = {
    {"01", 0x0402, {"iObterDadosImpressora"}},
    {"03", 0x0903, {"iObterNumeroUltimoItem"}},
    {"05", 0x0905, {"iObterCaracteresLinha"}},
    // No classic command stands for these, and no classic reader asks them.
    {"07&0", 0, {}},
    {"07&1", 0, {}},
    {"08", 0x0907, {"iObterContadores"}},
    {"09", 0x0908, {"iObterInformacaoUltimoDocumento", "iObterDataHoraUltimoDocumento"}},
    {"12", 0x090B,
     {"iGetFirmwareBuild", "iObterLinhasImpressas", "iObterLinhasImpressasVendas",
      "iObterLinhasImpressasRG",
      "iObterLinhasImpressasCCD", "iObterLinhasImpressasPagamentos", "iObterTotalItensVendidos",
      "iObterTotalLeiturasXImpressas", "iObterEstadoMemoriaFiscal", "iObterEstadoMFD",
      "iObterEstadoMicrochaves"}},
    // The older builds' gross sale read the counters and a reading; the newer set gives the
    // last reduction's figure here.
    {"13", 0x090C, {"iObterVendaBrutaNova", "iObterVendaBrutaMemoria"}},
    {"14", 0x0230, {"iObterLogComandos"}},
    {"15", 0x0507, {"iObterNumeroECFLoja", "iObterNumeroUsuario"}},
    {"16", 0x0513, {"iObterDescontoIss"}},
    {"17", 0x0551, {"iObterOperador"}},
    {"18", 0x0561, {"iObterCodigoGT"}},
    {"20", 0x0755, {"iObterEstadoCortePapel"}},
    {"21", 0x080A, {"iObterDadosJornada"}},
    {"22", 0, {"iObterSubTotal", "iFecharCupomEX"}},
    {"23", 0, {}},
    {"24", 0, {}},
};

TEST_F(QrtClassicRoutesTest, EveryReaderOfAnInformationItemHasItsRoute) {
  const std::vector<stRoute> routes = Routes(App());
  for (const stInformationItem& item : kTypeNinetyNine) {
    for (const std::string& sReader : item.readers) {
      SCOPED_TRACE(sReader);
      bool bRouted = false;
      for (const stRoute& route : routes) {
        if (route.szOperation != sReader || !route.queries) continue;
        bRouted = true;
        EXPECT_NE(std::find(route.queries->begin(), route.queries->end(),
                            std::vector<std::string>{"99", item.szIndex}),
                  route.queries->end())
            << item.szIndex;
        if (item.wClassic != 0) {
          EXPECT_EQ(route.wClassic, item.wClassic);
        }
      }
      EXPECT_TRUE(bRouted) << "no route asks " << item.szIndex;
    }
  }
}

// An answer short of the pieces the classic layout takes is refused (1, a reply the library
// cannot read), never written as blanks or zeros; nothing but the query goes out.
TEST_F(QrtClassicRoutesTest, AShortAnswerIsRefusedNotWrittenAsZeros) {
  struct stCase {
    const char* szQuery;
    const char* szShort;
    std::function<int(char*)> call;
  };
  CNorvaneApp& app = App();
  const stCase kCases[] = {
      {"99/01", "AB123|KORVA|QRT-1|X|Y", [](char* sz) { return KORVA_Obter_Dados_Impressora(sz); }},
      {"99/03", "", [](char* sz) { return KORVA_Obter_Numero_Ultimo_Item(sz); }},
      {"99/05", "", [](char* sz) { return KORVA_Obter_Caracteres_Linha(sz); }},
      {"99/08", "000124|000046|000003", [](char* sz) { return KORVA_Obter_Contadores(sz); }},
      {"99/09", "24|17122026|93015",
       [](char* sz) { return KORVA_Obter_Informacao_Ultimo_Documento(sz); }},
      {"99/09", "1|17122026",
       [&app](char* sz) { return app.iObterDataHoraUltimoDocumento(sz, sz + 16); }},
      {"99/12", "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|N",
       [](char* sz) { return KORVA_Obter_Estado_MFD(sz); }},
      {"99/13", "123456|654321",
       [&app](char* sz) { return app.iObterVendaBrutaNova(sz, sz + 32, sz + 64); }},
      {"99/15", "L1|L2|L3|L4|L5|CNPJ|IE|IM|7|0012|X",
       [](char* sz) { return KORVA_Obter_Numero_Usuario(sz); }},
      {"99/16", "", [](char* sz) { return KORVA_Obter_Desconto_Iss(sz); }},
      {"99/20", "", [](char* sz) {
         int iState = 0;
         const int iResult = KORVA_Obter_Estado_Corte_Papel(&iState);
         std::snprintf(sz, 8, "%d", iState);
         return iResult;
       }},
      {"99/22", "", [](char* sz) { return KORVA_Fiscal_Obter_SubTotal(sz); }},
      {"4/02", "", [&app](char* sz) { return app.iObterVendaBruta(sz); }},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szQuery);
    Script({{c.szQuery, c.szShort}});
    m_sim.ClearTrace();
    std::vector<char> out(4096, '\0');
    EXPECT_EQ(c.call(out.data()), 1);
    EXPECT_EQ(App().LastStatus().iLinkResult, 9);
    Commands_t commands;
    Queries_t queries;
    Split(commands, queries);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(queries.size(), 1u);
    EXPECT_EQ(std::string(out.data()).find_first_not_of("0 "), std::string::npos) << out.data();
  }
}

// With no message pending, a close takes the state programme's line as the classic close prints
// it; a message the caller prepared goes alone.
TEST_F(QrtClassicRoutesTest, CloseWithoutAPendingMessageTakesTheStateProgrammesLine) {
  Script({{"9/0", "15122026|103000"}, {"15/08", "12.345.678/0001-90"}, {"99/22", "12345"}});
  App().stSettings_.bMG_MinasLegal = 1;
  m_sim.ClearTrace();
  EXPECT_EQ(KORVA_Fiscal_Fechar_Cupom(0, 0), 0);
  EXPECT_EQ(Commands(),
            (Commands_t{{0x05, {"0", "0", "\nMINAS LEGAL: 1234567815122026123"}}}));
  SetPending("Obrigado");
  EXPECT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 1), 0);
  EXPECT_EQ(Commands(), (Commands_t{{0x05, {"1", "1", "Obrigado"}}}));
  EXPECT_EQ(App().iPendingMessageLength, 0);
}

// The saved reading holds the reading's text in the caller's code page; a file that cannot be
// made is refused as the classic saved reading refuses it, after the reading.
TEST_F(QrtClassicRoutesTest, SavedReadingWritesTheReadingsText) {
  Script({});
  m_sim.ClearTrace();
  EXPECT_EQ(KORVA_RelatorioFiscal_Salvar_LeituraX("\\lx.txt"), 0);
  EXPECT_EQ(Commands(), (Commands_t{{kXReadingCode, {"1"}}}));
  EXPECT_EQ(ReadFileBytes(m_env.Host("\\lx.txt")), "LEITURA X \xC7");
  EXPECT_EQ(KORVA_RelatorioFiscal_Salvar_LeituraX("\\no_such_folder\\lx.txt"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0801);
  EXPECT_EQ(KORVA_RelatorioFiscal_Salvar_LeituraX(""), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0601);
}

// A refusal of the printer is the call's result, and a state query it does not answer stops
// the operation before its command.
TEST_F(QrtClassicRoutesTest, RefusedStateQueryStopsTheCommand) {
  for (const auto& call : std::vector<std::function<int()>>{
           [] { return KORVA_Fiscal_Cancelar_Cupom(); },
           [] { return KORVA_NaoFiscal_Fechar_Comprovante(0); },
           [] {
             char szState[64];
             return KORVA_Obter_Estado_Cupom(szState);
           }}) {
    Script({});
    Refuse("16/05");
    m_sim.ClearTrace();
    EXPECT_EQ(call(), 1);
    Commands_t commands;
    Queries_t queries;
    Split(commands, queries);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(queries, (Queries_t{{"16", "05"}}));
  }
  Script({});
  m_sim.SetQrtReply(0x03, Refusal());
  EXPECT_EQ(KORVA_Fiscal_Cancelar_Item("1"), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0202);
}

// Arguments the newer set's command cannot carry are refused before anything is sent.
TEST_F(QrtClassicRoutesTest, ArgumentsTheCommandCannotCarryAreRefused) {
  struct stCase {
    const char* szName;
    std::function<int()> call;
    int32_t iParamError;
  };
  char szReply[16] = "";
  unsigned int uLength = 0;
  const stCase kCases[] = {
      {"item not a number", [] { return KORVA_Fiscal_Cancelar_Item("1a"); }, 0x0701},
      {"item of four digits", [] { return KORVA_Fiscal_Cancelar_Item("1000"); }, 0x0701},
      {"partial quantity too wide",
       [] { return KORVA_Fiscal_Cancelar_Item_Parcial("1", "99999", 0); }, 0x0702},
      {"unknown payment form",
       [] { return KORVA_NaoFiscal_Cancelar_Pagamento("Cheque", "Cartao", "1", 2); }, 0x0701},
      {"reading into a file",
       [&] {
         return KORVA_RelatorioFiscal_Leitura_MF("0001", "0002", 0x10, szReply, "mf.txt",
                                                 &uLength, 16);
       },
       0x0703},
      {"reduction without output",
       [] { return KORVA_RelatorioFiscal_ReducaoZ("18122026", "103000", 'e', nullptr); }, 0x0103},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    Script({});
    m_sim.ClearTrace();
    EXPECT_EQ(c.call(), 1);
    Commands_t commands;
    Queries_t queries;
    Split(commands, queries);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
  }
}

// The same calls with the classic transport: the classic command goes out, nothing of the
// newer set.
class QrtClassicRoutesClassicTest : public QrtClassicRoutesTest {
 protected:
  void SetUp() override {
    QrtClassicRoutesTest::SetUp();
    InstallQrtTransport(nullptr);
    m_sim.SetQrtMode(false);
    m_sim.ClearTrace();
  }
};

TEST_F(QrtClassicRoutesClassicTest, EveryClassicTwinStillSendsTheClassicCommand) {
  for (const stRoute& route : Routes(App())) {
    SCOPED_TRACE(route.szName);
    m_sim.ClearTrace();
    std::vector<char> out(4096, '\0');
    route.call(out.data());
    // 0: the classic operation sends nothing here (it keeps what it is given for later, or
    // answers from what an earlier call read).
    if (route.wClassic == 0) {
      EXPECT_TRUE(m_sim.Requests().empty());
    }
    bool bClassic = route.wClassic == 0;
    for (const stSimRequest& request : m_sim.Requests()) {
      EXPECT_FALSE(request.bQrt);
      if (request.wCommand == route.wClassic) bClassic = true;
    }
    EXPECT_TRUE(bClassic) << std::hex << route.wClassic;
  }
}

}  // namespace
}  // namespace norvane::test
