// The members of the newer command set's exported family as that family is defined, apart
// from the export table: each member's name, short name, argument count, how many arguments
// its argument line logs (the first ones) and its result line logs (the last ones), and the
// operation with what it receives: n the n-th argument, #n its 32-bit number, $n its 64-bit
// amount, "len n" its length, null and 0.
#pragma once

#include <string>
#include <vector>

namespace norvane::test {

// Holds the expected side of the export table checks: a row type and one function that hands out
// the rows in order. The tests take the row at each position, turn its counts and operation string
// into the text a table row should hold, and compare the two as text. A row's position, its counts
// and the spelling of its operation therefore all matter. Arguments are numbered from 1: the
// leading ones go into the argument line, the trailing ones into the result line, and one may fall
// in neither.
struct stQrtMember {
  // Also the tail of two further exported names, which the table test builds by putting
  // "KORVA_VQD_" and "_KORVA_VQD_" in front of it. It must carry no prefix of its own and must not
  // be null, since strings are built from it directly.
  const char* szMember;  // the name after "KORVA_QRT_ECF_"
  // Has to be written out, because the shortening follows no single rule: NaoFiscal_Cancelar_CCDEX
  // becomes KORVAQRTECFNaoFiscalCancelaCCDEX, losing an "r" to end at exactly 32 characters, the
  // most the table test accepts. The test also wants the prefix "KORVAQRTECF". Use "" and not null
  // for a member without one, as the test makes a string of it before asking whether it is empty.
  const char* szShort;   // "" when the member has none
  // At least iLoggedBefore + iLoggedAfter, and more when an argument is logged in neither line:
  // Obter_Binario_MF has 4 arguments with 3 logged before and 0 after, so its fourth appears in no
  // line. With 0 the parameter list is expected to be exactly "(void)".
  int iArgs;
  // Counted from argument 1 without gaps, so an argument in the middle cannot be left out of the
  // line by itself. 0 makes the expected argument line NO_ARGS, even for a member that has
  // arguments, such as Obter_Tabela_NaoFiscais with its single output.
  int iLoggedBefore;
  // Counted back from the last argument, and it decides more than the logging: bOutput derives
  // from it which parameters are expected as "char*" and not "const char*". Fiscal_Abrir_Cupom has
  // 7 arguments and 4 here, so the result line starts at argument 7 - 4 + 1 = 4.
  int iLoggedAfter;
  // A small notation that the table test parses, not code. The name runs up to the first "(" and
  // the last character must be the closing ")", because the parser cuts it off unseen. Numbers
  // refer to the member's own arguments, not to positions in the call: in "iQrtLeituraMF(0, #1,
  // #2, 3, 4, null)" the member's first argument becomes the operation's second. An argument may
  // appear twice, as in "3, len 3", which hands on a text and then its length.
  const char* szOperation;

  // The full name is also what special cases are recognised by: bOutput compares it with the XML
  // coupon download's name, and the table test compares it with that of Fiscal_Abrir_Cupom_CFE.
  // Renaming either member without its comparison would silently drop the exception.
  std::string Canonical() const { return std::string("KORVA_QRT_ECF_") + szMember; }
  // Argument n (from 1) is an output the caller supplies: logged after the result, except the
  // file name of the XML coupon download, which is logged there too.
  bool bOutput(int n) const {
    // For Fiscal_Cancelar_Item, with 2 arguments and 1 logged after, the bound is 2 - 1 = 1, so
    // argument 2 is an output and argument 1 is not. With nothing logged after, the bound equals
    // iArgs and no argument passes, which is why the unlogged fourth argument of Obter_Binario_MF
    // counts as an input. For Obter_XML_Cupom_Fiscal argument 4 would pass the bound 3, and the
    // name test turns it back into an input.
    return n > iArgs - iLoggedAfter && !(Canonical() == "KORVA_QRT_ECF_Obter_XML_Cupom_Fiscal");
  }
};

// clang-format off
inline const std::vector<stQrtMember>& QrtMembers() {
  // Keep the rows in the export table's order: the test pairs the two lists by index, so one row
  // out of place fails for each member that shifted. A new row also changes the total of exported
  // names the test expects, by 3, or by 4 when it has a short name. Don't infer a row from an EX
  // suffix: most such rows pass null for the outputs of the plain member, but
  // RelatorioFiscal_LeituraXEX is the one with arguments, while RelatorioFiscal_LeituraX passes 0
  // and null.
  static const std::vector<stQrtMember> kMembers = {
    {"Fiscal_Abrir_Cupom", "KORVAQRTECFFiscalAbrirCupom", 7, 3, 4, "iQrtAbrirCupom(1, 2, 3, 4, 5, 6, 7)"},
    {"Fiscal_Abrir_CupomEX", "KORVAQRTECFFiscalAbrirCupomEX", 3, 3, 0, "iQrtAbrirCupom(1, 2, 3, null, null, null, null)"},
    {"Fiscal_Vender_Item", "KORVAQRTECFFiscalVenderItem", 12, 9, 3, "iQrtVenderItem(1, 2, 3, 4, #5, #6, #7, #8, 9, 10, 11, 12)"},
    {"Fiscal_Vender_ItemEX", "KORVAQRTECFFiscalVenderItemEX", 9, 9, 0, "iQrtVenderItem(1, 2, 3, 4, #5, #6, #7, #8, 9, null, null, null)"},
    {"Fiscal_Cancelar_Item", "KORVAQRTECFFiscalCancelarItem", 2, 1, 1, "iQrtCancelarItem(#1, 2)"},
    {"Fiscal_Cancelar_ItemEX", "KORVAQRTECFFiscalCancelarItemEX", 1, 1, 0, "iQrtCancelarItem(#1, null)"},
    {"Fiscal_Pagamento", "KORVAQRTECFFiscalPagamento", 6, 5, 1, "iQrtPagamento(#1, $2, #3, 4, #5, 6)"},
    {"Fiscal_PagamentoEX", "KORVAQRTECFFiscalPagamentoEX", 5, 5, 0, "iQrtPagamento(#1, $2, #3, 4, #5, null)"},
    {"Fiscal_Fechar_Cupom", "KORVAQRTECFFiscalFecharCupom", 10, 3, 7, "iQrtFecharCupom(#1, #2, 3, len 3, 4, 5, 6, 7, 8, 9, 10)"},
    {"Fiscal_Fechar_CupomEX", "KORVAQRTECFFiscalFecharCupomEX", 3, 3, 0, "iQrtFecharCupom(#1, #2, 3, len 3, null, null, null, null, null, null, null)"},
    {"Fiscal_Cancelar_Cupom", "KORVAQRTECFFiscalCancelarCupom", 1, 1, 0, "iQrtCancelarCupom(#1)"},
    {"Fiscal_Abrir_Cupom_CFE", "KORVAQRTECFFiscalAbrirCupomCFE", 10, 10, 0, "iQrtAbrirCupomCFE(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)"},
    {"Fiscal_Vender_Item_Detalhado", "KORVAQRTECFFiscalVenderItemDetal", 24, 21, 3, "iQrtVenderItemDetalhado(1, 2, 3, 4, #5, #6, #7, #8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24)"},
    {"Fiscal_Vender_Item_DetalhadoEX", "KORVAQRTECFFiscalVenderItemDetEX", 21, 21, 0, "iQrtVenderItemDetalhado(1, 2, 3, 4, #5, #6, #7, #8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, null, null, null)"},
    {"NaoFiscal_Abrir_CCD", "KORVAQRTECFNaoFiscalAbrirCCD", 14, 7, 7, "iQrtAbrirCcd(#1, #2, #3, #4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14)"},
    {"NaoFiscal_Abrir_CCDEX", "KORVAQRTECFNaoFiscalAbrirCCDEX", 7, 7, 0, "iQrtAbrirCcd(#1, #2, #3, #4, 5, 6, 7, null, null, null, null, null, null, null)"},
    {"NaoFiscal_Imprimir_Linha", "KORVAQRTECFNaoFiscalImprimirLinh", 1, 1, 0, "iQrtImprimirLinha(1, len 1)"},
    {"NaoFiscal_Fechar_CCD_RG", "KORVAQRTECFNaoFiscalFecharCCDRG", 4, 1, 3, "iQrtFecharCcdRg(#1, 2, 3, 4)"},
    {"NaoFiscal_Fechar_CCD_RGEX", "", 1, 1, 0, "iQrtFecharCcdRg(#1, null, null, null)"},
    {"NaoFiscal_Abrir_Relatorio_Gerencial", "KORVAQRTECFNaoFiscalAbrirRG", 5, 1, 4, "iQrtAbrirRelatorioGerencial(#1, 2, 3, 4, 5)"},
    {"NaoFiscal_Abrir_Relatorio_GerencialEX", "KORVAQRTECFNaoFiscalAbrirRGEX", 1, 1, 0, "iQrtAbrirRelatorioGerencial(#1, null, null, null, null)"},
    {"NaoFiscal_Cancelar_CCD", "KORVAQRTECFNaoFiscalCancelarCCD", 10, 4, 6, "iQrtCancelarCcd(#1, 2, 3, 4, 5, 6, 7, 8, 9, 10)"},
    {"NaoFiscal_Cancelar_CCDEX", "KORVAQRTECFNaoFiscalCancelaCCDEX", 4, 4, 0, "iQrtCancelarCcd(#1, 2, 3, 4, null, null, null, null, null, null)"},
    {"NaoFiscal_Nova_Via_CCD", "KORVAQRTECFNaoFiscalNovaViaCCD", 0, 0, 0, "iQrtNovaViaCcd()"},
    {"NaoFiscal_Reimprimir_CCD", "KORVAQRTECFNaoFiscalReimprimiCCD", 0, 0, 0, "iQrtReimprimirCcd()"},
    {"NaoFiscal_Abrir_Comprovante", "KORVAQRTECFNaoFiscalAbrirComprov", 7, 3, 4, "iQrtAbrirComprovante(1, 2, 3, 4, 5, 6, 7)"},
    {"NaoFiscal_Abrir_ComprovanteEX", "KORVAQRTECFNaoFiscalAbrirComprEX", 3, 3, 0, "iQrtAbrirComprovante(1, 2, 3, null, null, null, null)"},
    {"NaoFiscal_Vender_Item", "KORVAQRTECFNaoFiscalVenderItem", 4, 2, 2, "iQrtVenderItemNaoFiscal(#1, $2, 3, 4)"},
    {"NaoFiscal_Vender_ItemEX", "KORVAQRTECFNaoFiscalVenderItemEX", 2, 2, 0, "iQrtVenderItemNaoFiscal(#1, $2, null, null)"},
    {"NaoFiscal_Fechar_Comprovante", "KORVAQRTECFNaoFiscalFecharCompro", 9, 2, 7, "iQrtFecharComprovante(#1, 2, len 2, 3, 4, 5, 6, 7, 8, 9)"},
    {"NaoFiscal_Fechar_ComprovanteEX", "KORVAQRTECFNaoFiscalFecharCompEX", 2, 2, 0, "iQrtFecharComprovante(#1, 2, len 2, null, null, null, null, null, null, null)"},
    {"NaoFiscal_Cancelar_Pagamento", "KORVAQRTECFNaoFiscalCancelarPag", 13, 5, 8, "iQrtCancelarPagamento(#1, #2, $3, #4, 5, 6, 7, 8, 9, 10, 11, 12, 13)"},
    {"NaoFiscal_Cancelar_PagamentoEX", "KORVAQRTECFNaoFiscalCancelarPaEX", 5, 5, 0, "iQrtCancelarPagamento(#1, #2, $3, #4, 5, null, null, null, null, null, null, null, null)"},
    {"NaoFiscal_Sangria_Fundo_Troco", "KORVAQRTECFNaoFiscalSangriaFundo", 7, 3, 4, "iQrtSangriaFundoTroco(#1, $2, 3, 4, 5, 6, 7)"},
    {"NaoFiscal_Sangria_Fundo_TrocoEX", "KORVAQRTECFNaoFiscalSangriaFunEX", 3, 3, 0, "iQrtSangriaFundoTroco(#1, $2, 3, null, null, null, null)"},
    {"NaoFiscal_Imprime_QRCode", "KORVAQRTECFNaoFiscalImpriQRCode", 4, 4, 0, "iQrtImprimeQRCode(1, 2, 3, 4)"},
    {"Impressora_Cortar_Papel", "KORVAQRTECFImpressoraCortarPapel", 0, 0, 0, "iQrtImpressoraCortarPapel()"},
    {"Impressora_Abrir_Gaveta", "KORVAQRTECFImpressoraAbrirGaveta", 0, 0, 0, "iQrtImpressoraAbrirGaveta()"},
    {"Impressora_Interrompe_Leitura", "KORVAQRTECFImpressoraInterrompeL", 0, 0, 0, "iQrtImpressoraInterrompeLeitura()"},
    {"RelatorioFiscal_LeituraX", "KORVAQRTECFRelatorioFiscalLX", 0, 0, 0, "iQrtLeituraX(0, null)"},
    {"RelatorioFiscal_LeituraXEX", "KORVAQRTECFRelatorioFiscalLXEX", 2, 1, 1, "iQrtLeituraX(#1, 2)"},
    {"RelatorioFiscal_RZ", "KORVAQRTECFRelatorioFiscalRZ", 4, 3, 1, "iQrtReducaoZ(1, 2, #3, 4)"},
    {"RelatorioFiscal_RZEX", "", 3, 3, 0, "iQrtReducaoZ(1, 2, #3, null)"},
    {"RelatorioFiscal_Leitura_MF", "KORVAQRTECFRelatorioFiscalLMF", 6, 5, 1, "iQrtLeituraMF(#1, #2, #3, 4, 5, 6)"},
    {"RelatorioFiscal_Leitura_MFEX", "KORVAQRTECFRelatorioFiscalLMFEX", 4, 4, 0, "iQrtLeituraMF(0, #1, #2, 3, 4, null)"},
    {"RelatorioFiscal_Imprime_RTD_RZ", "KORVAQRTECFRelatorioFiscalRTDRZ", 1, 1, 0, "iQrtImprimeRTDRZ(1)"},
    {"RelatorioFiscal_Reimprimir_MFD", "KORVAQRTECFRelatorioFiscalReiMFD", 3, 3, 0, "iQrtReimprimirMFD(#1, 2, 3)"},
    {"Config_Mensagem_Aplicacao", "KORVAQRTECFConfigMensagemAplicac", 1, 1, 0, "iQrtConfigMensagemAplicacao(1)"},
    {"Config_Horario_Verao", "KORVAQRTECFConfigHorarioVerao", 1, 1, 0, "iQrtConfigHorarioVerao(#1)"},
    {"Config_Aliquota", "KORVAQRTECFConfigAliquota", 3, 3, 0, "iQrtConfigAliquota(#1, 2, #3)"},
    {"Config_HabilitarFIN", "KORVAQRTECFConfigHabilitarFIN", 6, 6, 0, "iQrtConfigHabilitarFIN(#1, #2, #3, #4, #5, #6)"},
    {"Config_DesabilitarFIN", "KORVAQRTECFConfigDesabilitarFIN", 6, 6, 0, "iQrtConfigDesabilitarFIN(#1, #2, #3, #4, #5, #6)"},
    {"Config_Forma_Pagamento", "KORVAQRTECFConfigFormaPagamento", 3, 3, 0, "iQrtConfigFormaPagamento(#1, 2, #3)"},
    {"Config_Forma_Pagamento2", "KORVAQRTECFConfigFormaPagamento2", 3, 3, 0, "iQrtConfigFormaPagamento(#1, 2, #3)"},
    {"Config_Totalizador_NaoFiscal", "KORVAQRTECFConfigTotalizadorNF", 3, 3, 0, "iQrtConfigTotalizadorNaoFiscal(#1, 2, 3)"},
    {"Config_Relatorio_Gerencial", "KORVAQRTECFConfigRGerencial", 2, 2, 0, "iQrtConfigRelatorioGerencial(#1, 2)"},
    {"Config_Chave_Publica_Fisco", "KORVAQRTECFConfigChavePublica", 2, 2, 0, "iQrtConfigChavePublicaFisco(1, 2)"},
    {"Config_Endereco_Transmissao_Eletronica", "KORVAQRTECFConfigEndTransEletr", 1, 1, 0, "iQrtConfigEnderecoTransmissaoEletronica(1)"},
    {"Config_Loja", "KORVAQRTECFConfigLoja", 1, 1, 0, "iQrtConfigLoja(1)"},
    {"Config_Numero_ECF", "KORVAQRTECFConfigNumeroECF", 1, 1, 0, "iQrtConfigNumeroECF(1)"},
    {"Config_Informacoes_Usuario", "KORVAQRTECFConfigInformacUsuario", 3, 3, 0, "iQrtConfigInformacoesUsuario(1, 2, 3)"},
    {"Config_Quantidade_Documentos_Autorizados", "KORVAQRTECFConfigQuantDocAut", 1, 1, 0, "iQrtConfigQuantidadeDocumentosAutorizados(1)"},
    {"Config_CNPJ_IE_IM", "KORVAQRTECFConfigCNPJIEIM", 7, 7, 0, "iQrtConfigCNPJIEIM(1, 2, 3, 4, 5, #6, 7)"},
    {"Config_Simbolo_Moeda", "KORVAQRTECFConfigSimboloMoeda", 1, 1, 0, "iQrtConfigSimboloMoeda(1)"},
    {"Config_Relogio", "KORVAQRTECFConfigRelogio", 3, 3, 0, "iQrtConfigRelogio(1, 2, 3)"},
    {"Config_Dados_Consumidor_Rodape", "KORVAQRTECFConfigDadosConsuRoda", 3, 3, 0, "iQrtConfigDadosConsumidorRodape(1, 2, 3)"},
    {"Config_Operador", "KORVAQRTECFConfigOperador", 1, 1, 0, "iQrtConfigOperador(1)"},
    {"Config_Codificacao_GT", "KORVAQRTECFConfigCodificacaoGT", 1, 1, 0, "iQrtConfigCodificacaoGT(1)"},
    {"Obter_Dados", "KORVAQRTECFObterDados", 3, 2, 1, "iQrtObterDados(#1, 2, 3)"},
    {"Obter_Binario_SB", "KORVAQRTECFObterBinarioSB", 1, 0, 0, "iQrtObterBinarioSB(1)"},
    {"Obter_Binario_MF", "KORVAQRTECFObterBinarioMF", 4, 3, 0, "iQrtObterBinarioMF(#1, 2, 3, 4)"},
    {"Obter_Binario_MFD", "KORVAQRTECFObterBinarioMFD", 4, 3, 0, "iQrtObterBinarioMFD(#1, 2, 3, 4)"},
    {"Obter_Binario_TDM", "KORVAQRTECFObterBinarioTDM", 4, 3, 0, "iQrtObterBinarioTDM(#1, 2, 3, 4)"},
    {"Obter_Versao_Comandos", "KORVAQRTECFObterVersaoComandos", 3, 1, 2, "iQrtObterVersaoComandos(#1, 2, 3)"},
    {"Obter_XML_Cupom_Fiscal", "KORVAQRTECFObterXMLCupomFiscal", 4, 3, 1, "iQrtObterXMLCupomFiscal(#1, 2, 3, 4)"},
    {"Obter_XML_NFCE", "", 2, 2, 0, "iQrtObterXMLNFCE(1, 2)"},
    {"Obter_Tabela_NaoFiscais", "KORVAQRTECFObterTabelaNaoFiscais", 1, 0, 1, "iQrtObterTabelaNaoFiscais(1)"},
    {"Desconto_Acrescimo_Item", "KORVAQRTECFDescontoAcrescimoItem", 6, 4, 2, "iQrtDescontoAcrescimoItem(#1, #2, $3, #4, 5, 6)"},
    {"Desconto_Acrescimo_ItemEX", "", 4, 4, 0, "iQrtDescontoAcrescimoItem(#1, #2, $3, #4, null, null)"},
    {"Desconto_Acrescimo_Subtotal", "KORVAQRTECFDescontoAcrescimoSubt", 4, 3, 1, "iQrtDescontoAcrescimoSubtotal(#1, #2, $3, 4)"},
    {"Desconto_Acrescimo_SubtotalEX", "KORVAQRTECFDescontoAcrescimSubEX", 3, 3, 0, "iQrtDescontoAcrescimoSubtotal(#1, #2, $3, null)"},
    {"Cancela_Desconto_Acrescimo_Item", "KORVAQRTECFCancDescAcresItem", 4, 2, 2, "iQrtCancelaDescontoAcrescimoItem(#1, #2, 3, 4)"},
    {"Cancela_Desconto_Acrescimo_ItemEX", "KORVAQRTECFCancDescAcresItemEX", 2, 2, 0, "iQrtCancelaDescontoAcrescimoItem(#1, #2, null, null)"},
    {"Cancela_Desconto_Acrescimo_Subtotal", "KORVAQRTECFCancDescAcresSubtotal", 2, 1, 1, "iQrtCancelaDescontoAcrescimoSubtotal(#1, 2)"},
    {"Cancela_Desconto_Acrescimo_SubtotalEX", "KORVAQRTECFCancDescAcresSubtotEX", 1, 1, 0, "iQrtCancelaDescontoAcrescimoSubtotal(#1, null)"},
    {"Cancela_Cupom_Fiscal_Nao_Fiscal", "KORVAQRTECFCancCupomFiscalNF", 0, 0, 0, "iQrtCancelaCupomFiscalNaoFiscal()"},
    {"Cancela_Item_Parcial", "KORVAQRTECFCancelaItemParcial", 4, 2, 2, "iQrtCancelaItemParcial(#1, #2, 3, 4)"},
    {"Cancela_Item_ParcialEX", "KORVAQRTECFCancelaItemParcialEX", 2, 2, 0, "iQrtCancelaItemParcial(#1, #2, null, null)"},
    {"Entrar_MIL", "", 4, 4, 0, "iQrtEntrarMIL(1, 2, 3, 4)"},
    {"Sair_MIL", "", 0, 0, 0, "iQrtSairMIL()"},
    {"Sair_MIT", "", 6, 6, 0, "iQrtSairMIT(1, 2, 3, 4, 5, 6)"},
  };
  // The vector is built on the first call and lives until the program ends, so callers may keep
  // references to its rows. The tests rely on this when they bind a reference to QrtMembers()[i];
  // returning a copy would leave that reference dangling.
  return kMembers;
}
// clang-format on

}  // namespace norvane::test
