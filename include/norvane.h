/* Norvane: the library of the Korva fiscal printers (ECF). One header, usable from C and C++.
 *
 * Every function returns 0 when the operation completed and 1 when it did not; a few return
 * other codes: 28 when the printer stayed busy (the X and Z readings, some queries, the paper
 * feed and cut), the link error code itself (the line-state query and the configurations that
 * add a table entry), or the failure of the begin step. The five values of the last call's
 * status (link result, parameter error, fiscal status word, printer status word, printer return
 * code) stay in the library for the status queries. A family whose operation is not available
 * in this build returns 1 and leaves the link result 30 in the status, the other values 0; the
 * functions of the newer command set (QRT/ECF) return 1 without a status of their own (see
 * their section).
 *
 * Texts are zero-terminated, single-byte Windows-1252. The library never writes into an input
 * text (const char*). Output buffers are supplied by the caller with at least the size given
 * above each function; "holding a text" means the buffer must hold a terminated text when it
 * is handed in, because the call logs or extends what it holds. The names of a group are one
 * function under several names.
 *
 * One call at a time: every function holds one lock of the process for its whole run, so a call
 * made from another thread while a call is running waits for it to end (it does not fail) and
 * calls are never carried out side by side. One run per output file: two runs that would write
 * the same file, in this process or in another, never interleave; the second is held off by an
 * advisory lock on that name.
 *
 * Paths in the original's form ("\dir\file", "C:\dir\file", a bare name) lie under the
 * library's root folder; one whose ".." would climb above the root is refused (the call fails as
 * for a file it cannot open, and the log says so). Only a path beginning with "/" is used as it
 * is, outside the root. */
#ifndef NORVANE_H
#define NORVANE_H

#ifdef __cplusplus
extern "C" {
#endif

/* ==== Log, settings switches and signatures ==== */

int KORVA_Verificar_Assinatura_Digital(int iKind, const char* szFile);
int KORVA_VerificarAssinaturaDigital(int iKind, const char* szFile);
int KORVA_Verify_Digital_Signature(int iKind, const char* szFile);

int KORVA_Log(const char* szFolder, int iMode);
int KORVA_Sys_Log(const char* szFolder, int iMode);

int KORVA_Log_Line(const char* szLine);
int KORVA_LogLine(const char* szLine);

int KORVA_Download_Segmentado_MFD(int iOn);
int KORVA_MFD_Spread_Download(int iOn);

int KORVA_Config_Download_Segmentado_MFD(int iOn);
int KORVA_ConfigDownloadSegmentMFD(int iOn);
int KORVA_Config_MFD_Spread_Download(int iOn);

int KORVA_Config_Ajusta_Binario_Segmentado(void);
int KORVA_Config_Ajust_Spread_Binary(void);

int KORVA_Config_Habilita_CAT52_Auto(int iOn);
int KORVA_Config_Enable_CAT52_Auto(int iOn);

int KORVA_Config_Habilita_RJSSER16_Auto(int iOn);
int KORVA_ConfigHabilitaRJSSER16Auto(int iOn);
int KORVA_Config_Enable_RJSSER16_Auto(int iOn);

int KORVA_Config_Habilita_Mensagem_Cupom_Mania(int iOn);
int KORVA_ConfigHabilitaMsgCpomMania(int iOn);
int KORVA_Config_Enable_Cupom_Mania_Message(int iOn);

int KORVA_Config_Habilita_Mensagem_Minas_Legal(int iOn);
int KORVA_ConfigHabilitaMsgMinasLeg(int iOn);
int KORVA_Config_Enable_Minas_Legal_Message(int iOn);

int KORVA_Config_Habilita_PAFECF_Auto(int iOn);
int KORVA_ConfigHabilitaPAFECFAuto(int iOn);
int KORVA_Config_Enable_PAFECF_Auto(int iOn);

int KORVA_Config_Habilita_Sintegra_Auto(int iOn);
int KORVA_ConfigHabilitaSintegraAuto(int iOn);
int KORVA_Config_Enable_Sintegra_Auto(int iOn);

int KORVA_Config_Habilita_Emula_CMC7(int iOn);
int KORVAConfigHabilitaEmulaCMC7(int iOn);
int KORVA_Config_Enable_Emul_CMC7(int iOn);

int KORVA_OCX_Log(const char* szFolder, int iMode);

int KORVA_Sys_Informar_Handle_Janela(void* hWindow);
int KORVA_Informar_Handle_Janela(void* hWindow);
int KORVA_Set_Window_Handle(void* hWindow);

int KORVA_Sys_Atualizar_Janela(void);
int KORVA_Atualizar_Janela(void);
int KORVA_Redraw_Window(void);

int KORVA_Sys_Aguardar_Arquivo(const char* szFile, int iLimitSeconds, int bUnused, int bNoWait);
int KORVA_Aguardar_Arquivo(const char* szFile, int iLimitSeconds, int bUnused, int bNoWait);
int KORVA_Wait_File(const char* szFile, int iLimitSeconds, int bUnused, int bNoWait);

int KORVA_Sys_Bloquear_Entradas(int bBlock);
int KORVA_Bloquear_Entradas(int bBlock);
int KORVA_Block_Input(int bBlock);

int KORVA_Send_From_File(const char* szLine);

/* szReply: at least 8192 bytes, holding a text (the reply is appended to it). */
int KORVA_Send_From_FileEX(const char* szLine, char* szReply);

int KORVA_Send_From_File_Bin(const char* szLine);

/* szStatus: at least 21 bytes; szReply: at least 8192 bytes, holding a text (the reply is appended to it). */
int KORVA_Send_From_FileEXX(const char* szLine, char* szStatus, char* szReply);
int CKORVA_Send_From_FileEXX(const char* szLine, char* szStatus, char* szReply);

/* ==== Serial port ==== */

int KORVA_Serial_Abrir_Fechar_Porta_CMD(int iSpeed, int iPort);
int KORVA_Open_Close_Serial_Port_CMD(int iSpeed, int iPort);
int KORVA_Serial_AbrirFecharPortaCMD(int iSpeed, int iPort);

int KORVA_Serial_Abrir_Porta(int iSpeed, int iPort);
int KORVA_Abrir_Porta_Serial(int iSpeed, int iPort);
int KORVA_Open_Serial_Port(int iSpeed, int iPort);

/* szSpeed, szPort: at least 8 bytes each. */
int KORVA_Serial_Abrir_PortaAD(char* szSpeed, char* szPort);
int KORVA_Abrir_Porta_SerialAD(char* szSpeed, char* szPort);
int KORVA_Open_Serial_PortAD(char* szSpeed, char* szPort);

/* szSpeed, szPort: at least 8 bytes each. */
int KORVA_Serial_Abrir_PortaADEX(char* szSpeed, char* szPort);
int KORVA_Abrir_Porta_SerialADEX(char* szSpeed, char* szPort);
int KORVA_Open_Serial_PortADEX(char* szSpeed, char* szPort);

int KORVA_Serial_Abrir_PortaEx(void);
int KORVA_Abrir_Porta_SerialEx(void);
int KORVA_Open_Serial_PortEx(void);

int KORVA_Serial_Abrir_PortaEX(void);
int KORVA_Open_Serial_PortEX(void);

int KORVA_Serial_Fechar_Porta(void);
int KORVA_Close_Serial_Port(void);
int KORVA_Fechar_Porta_Serial(void);

int KORVA_Serial_Obter_Estado_Com(void);
int KORVA_Get_Comm_Status(void);
int KORVA_Obter_Status_Comunicacao(void);

int KORVA_Serial_Config_Simplificada(int iMode);

int KORVA_Serial_Configura_Comm_Timeout(int iEnable, int iLimit1, int iLimit2, int iLimit3, int iLimit4);
int KORVA_Set_Comm_Timeout(int iEnable, int iLimit1, int iLimit2, int iLimit3, int iLimit4);

int KORVA_Controle_Papel(int iMode);
int KORVA_Paper_Control(int iMode);

/* ==== Fiscal ticket ==== */

int KORVA_Fiscal_Abrir_Cupom(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
int KORVA_Abrir_Cupom_Fiscal(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
int KORVA_Open_Fiscal_Ticket(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);

int KORVA_Fiscal_Dados_Consumidor(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
int KORVA_Enviar_Dados_Usuario(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
int KORVA_Fiscal_Dados_Usuario(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
int KORVA_Send_Customer_Data(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);

int KORVA_Fiscal_Vender_Item(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode);
int KORVA_Sell_Item(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode);
int KORVA_Vender_Item(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode);

int KORVA_Fiscal_Vender_Item_AD(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode, int iRoundingMode, int iLastFlag);
int KORVA_Sell_Item_AD(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode, int iRoundingMode, int iLastFlag);

int KORVA_Fiscal_Vender_ItemEX(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode, int bEndMark);
int KORVA_Sell_ItemEX(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode, int bEndMark);
int KORVA_Vender_ItemEX(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode, int bEndMark);

/* szSubTotal: at least 14 bytes. */
int KORVA_Fiscal_Obter_SubTotal(char* szSubTotal);
int KORVA_Fiscal_Ticket_SubTotal(char* szSubTotal);
int KORVA_SubTotal_Cupom_Fiscal(char* szSubTotal);

int KORVA_Fiscal_Pagamento(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szLine1, const char* szLine2);
int KORVA_Payment_Process(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szLine1, const char* szLine2);
int KORVA_Processo_Pagamento(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szLine1, const char* szLine2);

int KORVA_Fiscal_Desconto_Acrescimo_Item(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
int KORVA_Desconto_Acrescimo_Item(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
int KORVA_FiscalDescAcreItem(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
int KORVA_Item_Discount_Increase(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);

int KORVA_Fiscal_Desconto_Acrescimo_ItemEX(const char* szItem, const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
int KORVA_FiscalDescAcreItemEX(const char* szItem, const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
int KORVA_Item_Discount_IncreaseEX(const char* szItem, const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);

int KORVA_Fiscal_Desconto_Acrescimo_Subtotal(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
int KORVA_Desconto_Acrescimo_Subtotal(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
int KORVA_FiscalDescAcreSubtot(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
int KORVA_Ticket_Discount_Increase(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);

int KORVA_Fiscal_Cancelar_Cupom(void);
int KORVA_Cancelar_Cupom(void);
int KORVA_Void_Ticket(void);

int KORVA_Fiscal_Cancelar_CupomEX(void);
int KORVA_Cancelar_CupomEX(void);
int KORVA_Void_TicketEX(void);

int KORVA_Fiscal_Cancelar_Item(const char* szItem);
int KORVA_Cancelar_Item(const char* szItem);
int KORVA_Void_Item(const char* szItem);

int KORVA_Fiscal_Cancelar_Ultimo_Item(void);
int KORVA_Cancelar_Ultimo_Item(void);
int KORVA_FiscalCancUltimoItem(void);
int KORVA_Void_Last_Item(void);

int KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item(int bDiscount);
int KORVA_Cancelar_Desconto_Acrescimo_Item(int bDiscount);
int KORVA_FiscalCancDescAcreItem(int bDiscount);
int KORVA_Void_Item_Discount_Increase(int bDiscount);

int KORVA_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(const char* szItem, int bDiscount);
int KORVA_FiscalCancDescAcreItemEX(const char* szItem, int bDiscount);
int KORVA_Void_Item_Discount_IncreaseEX(const char* szItem, int bDiscount);

int KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(int bDiscount);
int KORVA_Cancelar_Acrescimo_Desconto_Subtotal(int bDiscount);
int KORVA_FiscalCancAcreDescSubtot(int bDiscount);
int KORVA_Void_Ticket_Discount_Increase(int bDiscount);

int KORVA_Fiscal_Cancelar_Item_Parcial(const char* szItem, const char* szQuantity, int iQuantityDecimals);
int KORVA_Cancelar_Item_Parcialmente(const char* szItem, const char* szQuantity, int iQuantityDecimals);
int KORVA_FiscalCancItemParcial(const char* szItem, const char* szQuantity, int iQuantityDecimals);
int KORVA_Void_Item_Partial(const char* szItem, const char* szQuantity, int iQuantityDecimals);

int KORVA_Fiscal_Imprimir_Mensagem(const char* szLine1, const char* szLine2, const char* szLine3, const char* szLine4, const char* szLine5, const char* szLine6, const char* szLine7, const char* szLine8);
int KORVA_Imprimir_Mensagem_Venda(const char* szLine1, const char* szLine2, const char* szLine3, const char* szLine4, const char* szLine5, const char* szLine6, const char* szLine7, const char* szLine8);
int KORVA_Print_Sale_Message(const char* szLine1, const char* szLine2, const char* szLine3, const char* szLine4, const char* szLine5, const char* szLine6, const char* szLine7, const char* szLine8);

int KORVA_Fiscal_Imprimir_MensagemEX(const char* szMessage);
int KORVA_Print_Sale_MessageEX(const char* szMessage);

int KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem(int iLine, int iSymbology, int iParam1, int iParam2, int iParam3, int iParam4);
int KORVA_Configurar_Codigo_Barras_Mensagem_Venda(int iLine, int iSymbology, int iParam1, int iParam2, int iParam3, int iParam4);
int KORVA_FiscalConfigCodBarMensagem(int iLine, int iSymbology, int iParam1, int iParam2, int iParam3, int iParam4);
int KORVA_Set_Sale_Message_Barcode(int iLine, int iSymbology, int iParam1, int iParam2, int iParam3, int iParam4);

/* szTotalPaid: at least 25 bytes. */
int KORVA_Fiscal_Fechar_CupomEx(char* szTotalPaid);
int KORVA_Fechar_Cupom_Rapidamente(char* szTotalPaid);
int KORVA_Quick_Close_Ticket(char* szTotalPaid);

/* szTotalPaid: at least 25 bytes. */
int KORVA_Fiscal_Fechar_CupomEX(char* szTotalPaid);
int KORVA_Quick_Close_TicketEX(char* szTotalPaid);

int KORVA_Fiscal_Fechar_Cupom(int bOption1, int bOption2);
int KORVA_Close_Ticket(int bOption1, int bOption2);
int KORVA_Fechar_Cupom(int bOption1, int bOption2);

int KORVA_Fiscal_Mensagem_Aplicacao(const char* szLine1, const char* szLine2);
int KORVA_Enviar_Mensagem_Aplicacao(const char* szLine1, const char* szLine2);
int KORVA_Send_Application_Messages(const char* szLine1, const char* szLine2);

int KORVA_Config_Mensagem_Aplicacao(const char* szLine1, const char* szLine2);
int KORVA_Config_Application_Messages(const char* szLine1, const char* szLine2);

int KORVA_Config_Mensagem_Aplicacao_Auto(const char* szLine1, const char* szLine2);
int KORVA_ConfigMsgAplicacaoAuto(const char* szLine1, const char* szLine2);
int KORVA_Config_Application_Messages_Auto(const char* szLine1, const char* szLine2);

/* ==== Non-fiscal documents ==== */

int KORVA_NaoFiscal_Abrir_Comprovante(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
int KORVA_NFiscalAbrirComprovante(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
int KORVA_NonFiscal_Open_Ticket(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);

int KORVA_NaoFiscal_Vender_Item(const char* szTotaliser, const char* szValue, int iValueDecimals);
int KORVA_NonFiscal_Sell_Item(const char* szTotaliser, const char* szValue, int iValueDecimals);

/* szSubTotal: at least 25 bytes. */
int KORVA_NaoFiscal_Obter_SubTotal(char* szSubTotal);
int KORVA_NonFiscal_Subtotal(char* szSubTotal);

int KORVA_NaoFiscal_Desconto_Acrescimo_Item(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
int KORVA_NFiscalDescAcreItem(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
int KORVA_NonFiscal_Item_Discount_Increase(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);

int KORVA_NaoFiscal_Desconto_Acrescimo_ItemEX(const char* szItem, const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
int KORVA_NFiscalDescAcreItemEX(const char* szItem, const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
int KORVA_NonFiscal_Item_Discount_IncreaseEX(const char* szItem, const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);

int KORVA_NaoFiscal_Desconto_Acrescimo_Subtotal(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
int KORVA_NFiscalDescAcreSubtotal(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
int KORVA_NonFiscal_Ticket_Discount_Increase(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);

int KORVA_NaoFiscal_Pagamento(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szLine1, const char* szLine2);
int KORVA_NaoFiscal_Processo_Pagamento(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szLine1, const char* szLine2);
int KORVA_NonFiscal_Payment_Process(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szLine1, const char* szLine2);

int KORVA_NaoFiscal_Cancelar_Item(const char* szItem);
int KORVA_NonFiscal_Void_Item(const char* szItem);

int KORVA_NaoFiscal_Cancelar_Ultimo_Item(void);
int KORVA_NFiscalCancUltimoItem(void);
int KORVA_NonFiscal_Void_Last_Item(void);

int KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Item(int bDiscount);
int KORVA_NFiscalCancDescAcreItem(int bDiscount);
int KORVA_NonFiscal_Void_Item_Discount_Increase(int bDiscount);

int KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX(const char* szItem, int bDiscount);
int KORVA_NFiscalCancDescAcreItemEX(const char* szItem, int bDiscount);
int KORVA_NonFiscal_Void_Item_Discount_IncreaseEX(const char* szItem, int bDiscount);

int KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal(int bDiscount);
int KORVA_NFiscalCancDescAcreSubtot(int bDiscount);
int KORVA_NonFiscal_Void_Ticket_Discount_Increase(int bDiscount);

int KORVA_NaoFiscal_Cancelar_Comprovante(void);
int KORVA_NFiscalCancComprovante(void);
int KORVA_NonFiscal_Void_Ticket(void);

int KORVA_NaoFiscal_Cancelar_ComprovanteEX(void);
int KORVA_NFiscalCancComprovanteEX(void);
int KORVA_NonFiscal_Void_TicketEX(void);

int KORVA_NaoFiscal_Fechar_Comprovante(int bOption);
int KORVA_NFiscalFecharComprovante(int bOption);
int KORVA_NonFiscal_Close_Ticket(int bOption);

int KORVA_NaoFiscal_Abrir_CCD(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szField4);
int KORVA_NonFiscal_Open_Credit_Debit_Ticket(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szField4);

int KORVA_NaoFiscal_Abrir_Relatorio_Gerencial(const char* szReport);
int KORVA_NFiscalAbrirRelatGerenc(const char* szReport);
int KORVA_NonFiscal_Open_Manager_Report(const char* szReport);

int KORVA_NaoFiscal_Imprimir_Linha(const char* szLine);
int KORVA_NonFiscal_Print_Line(const char* szLine);

int KORVA_NaoFiscal_Imprimir_LinhaEX(const char* szText);
int KORVA_NonFiscal_Print_LineEX(const char* szText);

int KORVA_NaoFiscal_Imprimir_15Linhas(const char* szLine1, const char* szLine2, const char* szLine3, const char* szLine4, const char* szLine5, const char* szLine6, const char* szLine7, const char* szLine8, const char* szLine9, const char* szLine10, const char* szLine11, const char* szLine12, const char* szLine13, const char* szLine14, const char* szLine15);
int KORVA_NFiscalImprimir15Linhas(const char* szLine1, const char* szLine2, const char* szLine3, const char* szLine4, const char* szLine5, const char* szLine6, const char* szLine7, const char* szLine8, const char* szLine9, const char* szLine10, const char* szLine11, const char* szLine12, const char* szLine13, const char* szLine14, const char* szLine15);
int KORVA_NonFiscal_Print_15Lines(const char* szLine1, const char* szLine2, const char* szLine3, const char* szLine4, const char* szLine5, const char* szLine6, const char* szLine7, const char* szLine8, const char* szLine9, const char* szLine10, const char* szLine11, const char* szLine12, const char* szLine13, const char* szLine14, const char* szLine15);

int KORVA_NaoFiscal_Fechar_CCD(int bOption);
int KORVA_NonFiscal_Close_Credit_Debit_Ticket(int bOption);

int KORVA_NaoFiscal_Fechar_Relatorio_Gerencial(int bOption);
int KORVA_NFiscalFecharRelatGerenc(int bOption);
int KORVA_NonFiscal_Close_Manager_Report(int bOption);

int KORVA_NaoFiscal_Cancelar_CCD(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szText1, const char* szText2);
int KORVA_NonFiscal_Void_Credit_Debit_Ticket(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szText1, const char* szText2);

int KORVA_NaoFiscal_Cancelar_Pagamento(const char* szCancelledForm, const char* szNewForm, const char* szAmount, int iAmountDecimals);
int KORVA_NFiscalCancelarPagto(const char* szCancelledForm, const char* szNewForm, const char* szAmount, int iAmountDecimals);
int KORVA_NonFiscal_Void_Payment(const char* szCancelledForm, const char* szNewForm, const char* szAmount, int iAmountDecimals);

int KORVA_NaoFiscal_Nova_Parcela_CCD(void);
int KORVA_NonFiscal_New_CCD_Installment(void);

int KORVA_NaoFiscal_Nova_Via_CCD(void);
int KORVA_NonFiscal_New_CCD_Way(void);

int KORVA_NaoFiscal_Reimprimir_CCD(void);
int KORVA_NonFiscal_Reprint_CCD(void);

int KORVA_NaoFiscal_Sangria(const char* szAmount, int iAmountDecimals);
int KORVA_NonFiscal_Pick_Up(const char* szAmount, int iAmountDecimals);

int KORVA_NaoFiscal_Fundo_Troco(const char* szAmount, int iAmountDecimals);
int KORVA_NonFiscal_Loan(const char* szAmount, int iAmountDecimals);

int KORVA_NaoFiscal_Imprimir_Codigo_Barras(int iSymbology, int iParam1, int iParam2, int iHriPosition, int iFont, const char* szData);
int KORVA_NFiscalImprimirCodBar(int iSymbology, int iParam1, int iParam2, int iHriPosition, int iFont, const char* szData);
int KORVA_NonFiscal_Print_Barcode(int iSymbology, int iParam1, int iParam2, int iHriPosition, int iFont, const char* szData);

/* ==== Fiscal reports and readings ==== */

int KORVA_RelatorioFiscal_LeituraX(void);
int KORVA_Imprimir_Leitura_X(void);
int KORVA_Print_Report_X(void);

int KORVA_RelatorioFiscal_LeituraXEX(void);
int KORVA_Imprimir_Leitura_XEX(void);
int KORVA_Print_Report_XEX(void);

/* szReduction: at least 5 bytes. */
int KORVA_RelatorioFiscal_ReducaoZ(const char* szDate, const char* szTime, int iDaylightChar, char* szReduction);
int KORVA_Imprimir_Reducao_Z(const char* szDate, const char* szTime, int iDaylightChar, char* szReduction);
int KORVA_Print_Report_Z(const char* szDate, const char* szTime, int iDaylightChar, char* szReduction);

/* szReduction: at least 5 bytes. */
int KORVA_RelatorioFiscal_RZ(const char* szDate, const char* szTime, int iDaylight, char* szReduction);
int KORVA_Print_Report_RZ(const char* szDate, const char* szTime, int iDaylight, char* szReduction);

int KORVA_RelatorioFiscal_RZEx(int iDaylight);
int KORVA_Print_Report_RZEx(int iDaylight);

int KORVA_RelatorioFiscal_RZEX(int iDaylight);
int KORVA_Print_Report_RZEX(int iDaylight);

/* szReply: iReplySize bytes. */
int KORVA_RelatorioFiscal_Leitura_MF(const char* szFirst, const char* szSecond, int iMode, char* szReply, const char* szFile, unsigned int* puLength, int iReplySize);
int KORVA_FM_Report(const char* szFirst, const char* szSecond, int iMode, char* szReply, const char* szFile, unsigned int* puLength, int iReplySize);
int KORVA_Leitura_MF(const char* szFirst, const char* szSecond, int iMode, char* szReply, const char* szFile, unsigned int* puLength, int iReplySize);

/* pbData: at least 36863 bytes. */
int KORVA_Leitura_MF_Binaria(const char* szRecord, int* piFirst, int* piSecond, int* piThird, unsigned short* pwLength, unsigned char* pbData);
int KORVA_Get_Binary_Fiscal_Memory_Report(const char* szRecord, int* piFirst, int* piSecond, int* piThird, unsigned short* pwLength, unsigned char* pbData);

/* pbData: at least 36863 bytes. */
int KORVA_Leitura_MFD(const char* szFirst, const char* szSecond, int iMode, int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);
int KORVA_EJ_Report(const char* szFirst, const char* szSecond, int iMode, int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);

/* pbData: at least 4527 bytes. */
int KORVA_Leitura_MFD_Data(const char* szFirstDate, const char* szSecondDate, int iMode, int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);
int KORVA_EJ_Report_By_Date(const char* szFirstDate, const char* szSecondDate, int iMode, int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);

/* pbData: at least 4527 bytes. */
int KORVA_Leitura_MFD_CRZ(const char* szFirstCounter, const char* szSecondCounter, int iMode, int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);
int KORVA_EJ_Report_By_CRZ(const char* szFirstCounter, const char* szSecondCounter, int iMode, int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);

int KORVA_RelatorioFiscal_Salvar_LeituraX(const char* szFile);
int KORVA_RelatorioFiscalSalvarLeitX(const char* szFile);
int KORVA_Salvar_Leitura_X(const char* szFile);
int KORVA_Save_Report_X(const char* szFile);

int KORVA_RelatorioFiscal_Abrir_Jornada(void);
int KORVA_Abrir_Dia(void);
int KORVA_Open_Day(void);
int KORVA_RelatorioFiscal_Abrir_Dia(void);

/* ==== Queries ==== */

/* szUserData: at least 49 bytes. */
int KORVA_Obter_Dados_Usuario(char* szUserData);
int KORVA_Get_User_Data(char* szUserData);

/* szTable: at least 1266 bytes (rows of 23 characters). */
int KORVA_Obter_Tabela_Aliquotas(char* szTable);
int KORVA_Get_Vat_Table(char* szTable);

/* szAmount: at least 14 bytes. */
int KORVA_Obter_Venda_Liquida_ICMS(char* szAmount);
int KORVA_Get_ICMS_Liquid_Sale(char* szAmount);

/* szAmount: at least 14 bytes. */
int KORVA_Obter_Venda_Liquida_ISSQN(char* szAmount);
int KORVA_Get_ISSQN_Liquid_Sale(char* szAmount);

/* szAmount: at least 14 bytes. */
int KORVA_Obter_Total_ICMS(char* szAmount);
int KORVA_Get_ICMS_Total(char* szAmount);

/* szAmount: at least 14 bytes. */
int KORVA_Obter_Total_ISSQN(char* szAmount);
int KORVA_Get_ISSQN_Total(char* szAmount);

/* szTable: at least 681 bytes (20 rows of 34 characters). */
int KORVA_Obter_Tabela_NaoFiscais(char* szTable);
int KORVA_Get_NonFiscal_Table(char* szTable);

/* szTable: at least 421 bytes (20 rows of 21 characters). */
int KORVA_Obter_Tabela_Relatorios_Gerenciais(char* szTable);
int KORVA_Get_ManagerReport_Table(char* szTable);
int KORVA_ObterTabelaRelatGerenc(char* szTable);

/* szTotals: at least 52 bytes. */
int KORVA_Obter_Total_Cancelado(char* szTotals);
int KORVA_Get_Void_Total(char* szTotals);

/* szTotals: at least 52 bytes. */
int KORVA_Obter_Total_Aliquotas(char* szTotals);
int KORVA_Get_Vat_Total(char* szTotals);

/* szAmount: at least 18 bytes. */
int KORVA_Obter_Total_Bruto(char* szAmount);
int KORVA_Get_Gross_Amount(char* szAmount);

/* szTotals: at least 52 bytes. */
int KORVA_Obter_Total_Descontos(char* szTotals);
int KORVA_Get_Discount_Total(char* szTotals);

/* szTotals: at least 52 bytes. */
int KORVA_Obter_Total_Acrescimos(char* szTotals);
int KORVA_Get_Increase_Total(char* szTotals);

/* szLines: at least 253 bytes. */
int KORVA_Obter_Cliche_Usuario(char* szLines);
int KORVA_Get_User_Cliche(char* szLines);

/* szLines: at least 253 bytes. */
int KORVA_Obter_Cliche_UsuarioEX(char* szLines);
int KORVA_Get_User_ClicheEX(char* szLines);

/* szNumbers: at least 47 bytes. */
int KORVA_Obter_Numero_ECF_Loja(char* szNumbers);
int KORVA_Get_ECF_Store_Number(char* szNumbers);

/* szSymbol: at least 5 bytes. */
int KORVA_Obter_Simbolo_Moeda(char* szSymbol);
int KORVA_Get_Currency_Symbol(char* szSymbol);

/* szSwitch: at least 2 bytes. */
int KORVA_Obter_Desconto_Iss(char* szSwitch);
int KORVA_Get_Iss_Discount(char* szSwitch);

/* szDecimals: at least 7 bytes. */
int KORVA_Obter_Casas_Decimais(char* szDecimals);
int KORVA_Get_Decimal_Places(char* szDecimals);

/* szStatus: at least 21 bytes. */
int KORVA_Obter_Estado_Impressora(char* szStatus);
int KORVA_Get_Printer_Status(char* szStatus);

/* szGrandTotal: at least 19 bytes. */
int KORVA_Obter_GT(char* szGrandTotal);
int KORVA_Get_GT(char* szGrandTotal);

/* szCount: at least 10 bytes. */
int KORVA_Obter_Linhas_Impressas(char* szCount);
int KORVA_Get_Lines_Printed(char* szCount);

/* szCount: at least 10 bytes. */
int KORVA_Obter_Linhas_Impressas_RG(char* szCount);
int KORVA_Get_MR_Lines_Printed(char* szCount);

/* szCount: at least 10 bytes. */
int KORVA_Obter_Linhas_Impressas_CCD(char* szCount);
int KORVA_Get_CCD_Lines_Printed(char* szCount);

/* szCount: at least 10 bytes. */
int KORVA_Obter_Linhas_Impressas_Vendas(char* szCount);
int KORVA_Get_Sale_Messages_Printed(char* szCount);
int KORVA_ObterLinhasImpressasVendas(char* szCount);

/* szCount: at least 10 bytes. */
int KORVA_Obter_Linhas_Impressas_Pagamentos(char* szCount);
int KORVA_Get_Payment_Messages_Printed(char* szCount);
int KORVA_ObterLinhasImpressasPagtos(char* szCount);

/* szCount: at least 10 bytes. */
int KORVA_Obter_Total_Itens_Vendidos(char* szCount);
int KORVA_Get_Total_Items_Sold(char* szCount);

/* szState: at least 19 bytes. */
int KORVA_Obter_Estado_Memoria_Fiscal(char* szState);
int KORVA_Get_Fiscal_Memory_Stats(char* szState);
int KORVA_ObterEstadoMemoriaFiscal(char* szState);

/* szState: at least 19 bytes. */
int KORVA_Obter_Estado_MFD(char* szState);
int KORVA_Get_EJ_Stats(char* szState);

/* szCount: at least 10 bytes. */
int KORVA_Obter_Total_Leituras_X_Impressas(char* szCount);
int KORVA_Get_Report_X_Printed(char* szCount);
int KORVA_ObterTotalLeitXImpressas(char* szCount);

/* szDayData: at least 68 bytes. */
int KORVA_Obter_Dados_Jornada(char* szDayData);
int KORVA_Get_Journal_Data(char* szDayData);

/* szCount: at least 4 bytes. */
int KORVA_Obter_Caracteres_Linha(char* szCount);
int KORVA_Get_Chars_Per_Line(char* szCount);

/* szOperator: at least 21 bytes. */
int KORVA_Obter_Operador(char* szOperator);
int KORVA_Get_Operator(char* szOperator);

/* szItem: at least 4 bytes. */
int KORVA_Obter_Numero_Ultimo_Item(char* szItem);
int KORVA_Get_Last_Item_Number(char* szItem);

/* szDocument: at least 31 bytes. */
int KORVA_Obter_Informacao_Ultimo_Documento(char* szDocument);
int KORVA_Get_Last_Doc_Info(char* szDocument);
int KORVA_ObterInfoUltimoDoc(char* szDocument);

/* szUserNumber: at least 2 bytes. */
int KORVA_Obter_Numero_Usuario(char* szUserNumber);
int KORVA_Get_User_Number(char* szUserNumber);

/* szTable: at least 533 bytes; szIcmsTotal, szIssTotal: at least 18 bytes each. */
int KORVA_Obter_Tabela_Aliquotas_Cupom(char* szTable, char* szIcmsTotal, char* szIssTotal);
int KORVA_Get_Vat_Table_Ticket(char* szTable, char* szIcmsTotal, char* szIssTotal);
int KORVA_ObterTabelaAliquotasCupom(char* szTable, char* szIcmsTotal, char* szIssTotal);

/* szValues: at least 280 bytes. */
int KORVA_Obter_Valores_Cupom(char* szValues);
int KORVA_Get_Ticket_Values(char* szValues);

/* szTotals: at least 602 bytes. */
int KORVA_Obter_Total_Jornada(int iLetter, const char* szReduction, char* szTotals);
int KORVA_Get_Journal_Total(int iLetter, const char* szReduction, char* szTotals);

/* szTotals: at least 602 bytes. */
int KORVA_Obter_Total_JornadaEX(const char* szLetter, const char* szReduction, char* szTotals);
int KORVA_Get_Journal_TotalEX(const char* szLetter, const char* szReduction, char* szTotals);

/* szTable: at least 881 bytes (20 rows of 44 characters), holding a text. */
int KORVA_Obter_Tabela_Pagamentos(char* szTable);
int KORVA_Get_Payment_Table(char* szTable);

/* szPrinterData: at least 109 bytes. */
int KORVA_Obter_Dados_Impressora(char* szPrinterData);
int KORVA_Get_Printer_Data(char* szPrinterData);

/* szDateTime: at least 15 bytes. */
int KORVA_Obter_Data_Hora_Jornada(char* szDateTime);
int KORVA_Get_Journal_Date_Time(char* szDateTime);

/* szDateTime: at least 15 bytes, holding a text. */
int KORVA_Obter_Hora_Relogio(char* szDateTime);
int KORVA_Get_Real_Time_Clock(char* szDateTime);

/* szCounters: at least 85 bytes, holding a text. */
int KORVA_Obter_Contadores(char* szCounters);
int KORVA_Get_Counters(char* szCounters);

/* szState: at least 57 bytes, holding a text. */
int KORVA_Obter_Estado_Cupom(char* szState);
int KORVA_Get_Ticket_Status(char* szState);

/* szPrinterStatus, szFiscalStatus: at least 17 bytes each; szReturnCode: at least 5 bytes; szMessage: at least 61 bytes. */
int KORVA_Obter_Estado_ImpressoraEX(char* szPrinterStatus, char* szFiscalStatus, char* szReturnCode, char* szMessage);
int KORVA_Get_Printer_StatusEX(char* szPrinterStatus, char* szFiscalStatus, char* szReturnCode, char* szMessage);

/* szState: at least 2 bytes, holding a text. */
int KORVA_Obter_Estado_Microchaves(char* szState);
int KORVA_Get_Dipswitch_State(char* szState);

/* szLog: at least 271 bytes; szSize: at least 4 bytes. */
int KORVA_Obter_Log_Comandos(char* szLog, char* szSize);
int KORVA_Get_Command_Log(char* szLog, char* szSize);

/* szItemData: at least 76 bytes. */
int KORVA_Obter_Informacao_Item(const char* szItem, char* szItemData);
int KORVA_Get_Item_Information(const char* szItem, char* szItemData);

int KORVA_Obter_Estado_Corte_Papel(int* piState);
int KORVA_Get_Paper_Cut_Status(int* piState);

int KORVA_Obter_Estado_ReducaoZ_Automatica(int* piState);
int KORVA_Get_Report_Z_Auto_Mode(int* piState);

int KORVA_Obter_Estado_Horario_Verao(int* piState);
int KORVA_Get_Day_Light_Saving_Mode(int* piState);

/* szVersion: at least 6 bytes. */
int KORVA_Obter_Versao_DLL(char* szVersion);
int KORVA_Get_DLL_Version(char* szVersion);

/* szVersion, szDate: at least 9 bytes each. */
int KORVA_Obter_Versao_SWBasico(char* szVersion, char* szDate);
int KORVA_Get_BasicSW_Version(char* szVersion, char* szDate);

/* szVersion, szDate: at least 9 bytes each; szTime: at least 7 bytes. */
int KORVA_Obter_Versao_SWBasicoEX(char* szVersion, char* szDate, char* szTime);
int KORVA_Get_BasicSW_VersionEX(char* szVersion, char* szDate, char* szTime);

/* szCode: at least 7 bytes; szFileName: at least 33 bytes. */
int KORVA_Obter_Codigo_Nacional_ECF(char* szCode, char* szFileName);
int KORVA_Get_ECF_National_Code(char* szCode, char* szFileName);

/* szRounding, szManufacture: at least 2 bytes each. */
int KORVA_Obter_Arredonda_Trunca_Fabricacao(char* szRounding, char* szManufacture);
int KORVA_Get_Round_Trunc_Manufact(char* szRounding, char* szManufacture);
int KORVA_ObterArredondaTruncaFab(char* szRounding, char* szManufacture);

/* szDayGrossSale, szLastReductionGrossSale: at least 24 bytes each. */
int KORVA_Obter_Venda_Bruta(char* szDayGrossSale, char* szLastReductionGrossSale);
int KORVA_Get_Gross_Sale(char* szDayGrossSale, char* szLastReductionGrossSale);

/* szAmount: at least 14 bytes. */
int KORVA_Obter_Total_Troco(char* szAmount);
int KORVA_Get_Total_Change(char* szAmount);

/* ==== Memory files, signatures and messages ==== */

/* szBuild: at least 4 bytes. */
int KORVA_Get_Firmware_Build(char* szBuild, int* piDsKeySupport);

/* szSignedBlock: at least 1281 bytes. */
int KORVA_Get_DS_Key(char* szSignedBlock);

/* szMessage: at least 61 bytes. */
int KORVA_Obter_Mensagem_Erro(const char* szReturnCode, char* szMessage);
int KORVA_Get_Error_Message(const char* szReturnCode, char* szMessage);

int KORVA_Obter_Arquivo_MFD(const char* szStart, const char* szEnd, int iRangeKind, const char* szPrefix);

int KORVA_Obter_Dados_MF_MFD(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix);
int KORVA_Get_FM_MFD_Data(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix);

/* szProgress: at least 12 bytes. */
int KORVA_Obter_Dados_MF_MFD_Progresso(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix, char* szProgress);
int KORVA_Get_FM_MFD_Data_Progress(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix, char* szProgress);

int KORVA_Obter_Dados_Arquivos_MF_MFD(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix, const char* szMfFile, const char* szMfdFile);
int KORVA_Get_Data_Files(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix, const char* szMfFile, const char* szMfdFile);
int KORVA_ObterDadosArquivosMFMFD(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix, const char* szMfFile, const char* szMfdFile);

int KORVA_Obter_Arquivos_Binarios(const char* szStart, const char* szEnd, int iRangeType, const char* szMfFile, const char* szMfdFile);
int KORVA_Get_Binary_Files(const char* szStart, const char* szEnd, int iRangeType, const char* szMfFile, const char* szMfdFile);

int KORVA_Salvar_Binario_MF(const char* szFile);
int KORVA_Save_FM_Bin_File(const char* szFile);

int KORVA_Obter_Arquivo_Binario_MF(const char* szFile);
int KORVA_Get_Bin_FM_File(const char* szFile);

int KORVA_Obter_Binario_MF(const char* szFile);
int KORVA_Get_FM_Bin_File(const char* szFile);

/* szCounts: at least 73 bytes, holding a text. */
int KORVA_Obter_Quantidade_Registros_da_MF(char* szCounts);
int KORVA_Get_Records_Configurations_from_MF(char* szCounts);

int KORVA_Obter_Espelho_LMF(const char* szMfFile, const char* szPrefix, const char* szMirror, const char* szRangeKind, const char* szStart, const char* szEnd);
int KORVA_Get_LMF_Mirror(const char* szMfFile, const char* szPrefix, const char* szMirror, const char* szRangeKind, const char* szStart, const char* szEnd);

int KORVA_Separar_AtoCOTEPE(const char* szFile);
int KORVA_AtoCOTEPE_Breaker(const char* szFile);

int KORVA_Obter_AtoCOTEPE_Separado(const char* szFile);
int KORVA_Get_AtoCOTEPE_Breaked(const char* szFile);

int KORVA_Obter_AtoCOTEPE_Separado_EX(const char* szFile, int iNamingMode);
int KORVA_Get_AtoCOTEPE_Breaked_EX(const char* szFile, int iNamingMode);
int KORVA_ObterAtoCOTEPESeparadoEX(const char* szFile, int iNamingMode);

int KORVA_Obter_AtoCOTEPE_SeparadoEX(const char* szFile, int iNamingMode);
int KORVA_Get_AtoCOTEPE_BreakedEX(const char* szFile, int iNamingMode);

/* szData: at least 1168 bytes. */
int KORVA_Obter_Dados_Ultima_RZ(char* szData);
int KORVA_Get_Data_Last_Report_Z(char* szData);

/* szData: at least 1488 bytes. */
int KORVA_Obter_Dados_Ultima_RZEX(char* szData);
int KORVA_Get_Data_Last_Report_ZEX(char* szData);

/* szCode: at least 11 bytes. */
int KORVA_Obter_Codigo_GT(char* szCode);
int KORVA_Get_GT_Code(char* szCode);

/* szValue: at least 1025 bytes. */
int KORVA_Obter_Valor_Registro(const char* szName, char* szValue);
int KORVA_Get_Register_Value(const char* szName, char* szValue);

/* szValue: at least 1025 bytes. */
int KORVA_Obter_Valor_RegistroEX(const char* szName, char* szValue, int iKind);
int KORVA_Get_Register_ValueEX(const char* szName, char* szValue, int iKind);

/* ==== Configuration ==== */

int KORVA_Config_Dados_Sintegra(const char* szCompany, const char* szStreet, const char* szNumber, const char* szComplement, const char* szDistrict, const char* szMunicipality, const char* szPostalCode, const char* szState, const char* szFax, const char* szTelephone, const char* szContact);
int KORVA_Config_Sintegra_Data(const char* szCompany, const char* szStreet, const char* szNumber, const char* szComplement, const char* szDistrict, const char* szMunicipality, const char* szPostalCode, const char* szState, const char* szFax, const char* szTelephone, const char* szContact);

int KORVA_Config_Dados_SPED(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szState);
int KORVA_Config_SPED_Data(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szState);

int KORVA_Config_Dados_PAFECF(const char* szField1, const char* szField2, const char* szField3, const char* szField4, const char* szField5, const char* szField6, const char* szField7, const char* szField8);
int KORVA_Config_PAFECF_Data(const char* szField1, const char* szField2, const char* szField3, const char* szField4, const char* szField5, const char* szField6, const char* szField7, const char* szField8);

int KORVA_Config_Aliquota(const char* szRate, int bIss);
int KORVA_Add_Vat(const char* szRate, int bIss);
int KORVA_Adicionar_Aliquota(const char* szRate, int bIss);

int KORVA_Config_Relatorio_Gerencial(const char* szName);
int KORVA_Add_Manager_Report(const char* szName);
int KORVA_Adicionar_Relatorio_Gerencial(const char* szName);

int KORVA_Config_Forma_Pagamento(int bFlag, const char* szCode, const char* szName);
int KORVA_Add_Payment(int bFlag, const char* szCode, const char* szName);
int KORVA_Adicionar_Forma_Pagamento(int bFlag, const char* szCode, const char* szName);

int KORVA_Config_Forma_PagamentoEX(int bFlag, const char* szName);
int KORVA_Add_PaymentEX(int bFlag, const char* szName);
int KORVA_Adicionar_Forma_PagamentoEX(int bFlag, const char* szName);

int KORVA_Config_Totalizador_NaoFiscal(const char* szName, int* piNumber);
int KORVA_Add_NonFiscal_Totalizer(const char* szName, int* piNumber);
int KORVA_Adicionar_Totalizador_NaoFiscal(const char* szName, int* piNumber);
int KORVA_ConfigTotalizadorNaoFiscal(const char* szName, int* piNumber);

int KORVA_Config_Corte_Papel(int bOn);
int KORVA_Configurar_Corte_Papel(int bOn);
int KORVA_Setup_Paper_Cut(int bOn);

int KORVA_Config_Horario_Verao(void);
int KORVA_Day_Light_Saving_Mode(void);
int KORVA_Horario_Verao(void);

int KORVA_Config_Espaco_Entre_Documentos(const char* szLines);
int KORVA_ConfigEspacoEntreDocs(const char* szLines);
int KORVA_Configurar_Linhas_Entre_Documentos(const char* szLines);
int KORVA_Set_Lines_Between_Tickets(const char* szLines);

int KORVA_Config_Espaco_Entre_Linhas(const char* szSpacing);
int KORVA_Configurar_Espaco_Entre_Linhas(const char* szSpacing);
int KORVA_Set_Spaces_Between_Lines(const char* szSpacing);

int KORVA_Config_Logotipo(const char* szLogo, int iCount, const char* szText);
int KORVA_Config_Bitmap(const char* szLogo, int iCount, const char* szText);
int KORVA_Configurar_Logotipo(const char* szLogo, int iCount, const char* szText);

int KORVA_Config_Habilita_Logotipo(int bOn);
int KORVA_Impressao_Logotipo(int bOn);
int KORVA_Print_Bitmap(int bOn);

int KORVA_Config_Habilita_LogotipoEX(int iMode);

int KORVA_Config_ReducaoZ_Automatica(int bOn);
int KORVA_Print_RZ_Auto(int bOn);

int KORVA_Config_Habilita_EAD(int iOn);
int KORVA_Config_Enable_EAD(int iOn);

int KORVA_Config_Operador(const char* szName);
int KORVA_Config_Operator(const char* szName);
int KORVA_Configurar_Operador(const char* szName);

int KORVA_Config_OperadorEX(const char* szName, int iCompare);
int KORVA_Config_OperatorEX(const char* szName, int iCompare);
int KORVA_Configurar_OperadorEX(const char* szName, int iCompare);

/* Only the printer changes its speed: the library's port keeps its own, so once this returns 0 close the port and open it again at the new speed. */
int KORVA_Config_Serial_Impressora(const char* szSpeed);
int KORVA_Config_Serial_Port(const char* szSpeed);
int KORVA_Configurar_Porta_Serial(const char* szSpeed);

int KORVA_Ajustar_Relogio(const char* szDate, const char* szTime, int iFlag);
int KORVA_Set_Clock(const char* szDate, const char* szTime, int iFlag);

int KORVA_Set_DS_Key(const char* szKey);

/* szOut1: at least 33 bytes; szOut2, szOut3: at least 21 bytes each; szOut4: at least 11 bytes; szOut5: at least 9 bytes; each holding a text. */
int KORVA_Set_DS_KeyEX(const char* szKey, char* szOut1, char* szOut2, char* szOut3, char* szOut4, char* szOut5);

int KORVA_Enable_DS_Key(const char* szEnableText);

int KORVA_Set_Currency_Symbol(const char* szSymbol);
int KORVA_Configurar_Simbolo_Moeda(const char* szSymbol);

int KORVA_Set_New_MFD(void);
int KORVA_Iniciar_Nova_MFD(void);

int KORVA_Confirm_Fiscalize(void);
int KORVA_ConfigConfirmFisc(void);
int KORVA_Config_Confirma_Fiscalizacao(void);

/* szOut1: at least 33 bytes; szOut2, szOut3: at least 21 bytes each; szOut4: at least 11 bytes; szOut5, szOut6: at least 9 bytes each; each holding a text. */
int KORVA_Confirm_FiscalizeEX(char* szOut1, char* szOut2, char* szOut3, char* szOut4, char* szOut5, char* szOut6);
int KORVA_ConfigConfirmFiscEX(char* szOut1, char* szOut2, char* szOut3, char* szOut4, char* szOut5, char* szOut6);
int KORVA_Config_Confirma_FiscalizacaoEX(char* szOut1, char* szOut2, char* szOut3, char* szOut4, char* szOut5, char* szOut6);

int KORVA_Fiscalize(const char* szText1, const char* szText2, const char* szText3, const char* szText4, const char* szText5, const char* szText6);
int KORVA_Config_Dados_Fiscalizacao(const char* szText1, const char* szText2, const char* szText3, const char* szText4, const char* szText5, const char* szText6);

int KORVA_FiscalizeEX(const char* szText1, const char* szText2, const char* szText3, const char* szText4, const char* szText5, const char* szText6);
int KORVA_ConfigDadosFiscalizacaoEX(const char* szText1, const char* szText2, const char* szText3, const char* szText4, const char* szText5, const char* szText6);
int KORVA_Config_Dados_FiscalizacaoEX(const char* szText1, const char* szText2, const char* szText3, const char* szText4, const char* szText5, const char* szText6);

int KORVA_Enable_Fiscalize(const char* szEnableText);
int KORVA_ConfigHabilitaFisc(const char* szEnableText);
int KORVA_Config_Habilita_Fiscalizacao(const char* szEnableText);

int KORVA_Config_IM(const char* szRegistration);
int KORVA_Config_Adiciona_IM(const char* szRegistration);

int KORVA_Config_Decimal_Places(const char* szQuantityDecimals, const char* szPriceDecimals);
int KORVA_Config_Casas_Decimais(const char* szQuantityDecimals, const char* szPriceDecimals);

int KORVA_Config_Round_Trunc_Manufact(const char* szMode, const char* szText);
int KORVA_ConfigArredondaTruncaFab(const char* szMode, const char* szText);
int KORVA_Config_Arredonda_Trunca_Fabricacao(const char* szMode, const char* szText);

int KORVA_Configurar_Usuario(const char* szText1, const char* szText2, const char* szText3, const char* szText4, const char* szText5, const char* szText6);
int KORVA_Config_User(const char* szText1, const char* szText2, const char* szText3, const char* szText4, const char* szText5, const char* szText6);

int KORVA_Config_Valor_Registro(const char* szName, const char* szValue);
int KORVA_Config_Register_Value(const char* szName, const char* szValue);

int KORVA_Config_Renomeia_Ato_Cotepe(const char* szFile, int iFileKind, int iNameForm);
int KORVA_Config_Rename_Ato_Cotepe(const char* szFile, int iFileKind, int iNameForm);

int KORVA_Delete_Vat(const char* szRate);
int KORVA_Excluir_Aliquota(const char* szRate);

int KORVA_Delete_Manager_Report(const char* szReport);
int KORVA_ExcluirRelatGerenc(const char* szReport);
int KORVA_Excluir_Relatorio_Gerencial(const char* szReport);

int KORVA_Delete_Payment(const char* szPaymentForm);
int KORVA_Excluir_Forma_Pagamento(const char* szPaymentForm);

int KORVA_Delete_Non_Fiscal(const char* szTotaliser);
int KORVA_Excluir_NaoFiscal(const char* szTotaliser);

int KORVA_Configurar_Desconto_ISS(int iOn);
int KORVA_Config_ISS_Discount(int iOn);

/* ==== Slip station, cheque, drawer and paper ==== */

int KORVA_Cheque_Configurar_Moeda(const char* szSingular, const char* szPlural);
int KORVA_Configurar_Moeda_Cheque(const char* szSingular, const char* szPlural);
int KORVA_Setup_Check_Currency(const char* szSingular, const char* szPlural);

int KORVA_Cheque_Configurar_Parametros1(const char* szBank, const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
int KORVA_ChequeConfigParametros1(const char* szBank, const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
int KORVA_Config_Param01(const char* szBank, const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
int KORVA_Configurar_Parametros1(const char* szBank, const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);

int KORVA_Cheque_Configurar_Parametros2(const char* szBank, const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6, const char* szValue7, const char* szValue8, const char* szValue9);
int KORVA_ChequeConfigParametros2(const char* szBank, const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6, const char* szValue7, const char* szValue8, const char* szValue9);
int KORVA_Config_Param02(const char* szBank, const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6, const char* szValue7, const char* szValue8, const char* szValue9);
int KORVA_Configurar_Parametros2(const char* szBank, const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6, const char* szValue7, const char* szValue8, const char* szValue9);

int KORVA_Cheque_Imprimir(const char* szBank, const char* szValue, int iDecimals, const char* szPayee, const char* szCity, const char* szDate, const char* szMessage);
int KORVA_Imprimir_Cheque(const char* szBank, const char* szValue, int iDecimals, const char* szPayee, const char* szCity, const char* szDate, const char* szMessage);
int KORVA_Print_Check(const char* szBank, const char* szValue, int iDecimals, const char* szPayee, const char* szCity, const char* szDate, const char* szMessage);

int KORVA_Cheque_ImprimirEX(const char* szBank, const char* szValue, int iDecimals, const char* szPayee, const char* szCity, const char* szDate, const char* szMessage);
int KORVA_Imprimir_ChequeEX(const char* szBank, const char* szValue, int iDecimals, const char* szPayee, const char* szCity, const char* szDate, const char* szMessage);
int KORVA_Print_CheckEX(const char* szBank, const char* szValue, int iDecimals, const char* szPayee, const char* szCity, const char* szDate, const char* szMessage);

int KORVA_Cheque_Preparar_Endosso(void);
int KORVA_Check_Prepare_Paper(void);
int KORVA_Preparar_Endosso_Cheque(void);

int KORVA_Endosso_Estacao_Cheque(const char* szText1, const char* szText2, int iStation);
int KORVA_Check_Print_Station(const char* szText1, const char* szText2, int iStation);

int KORVA_Cheque_Endosso_Estacao(const char* szText1, const char* szText2, int iStation);
int KORVA_Check_Endorsement_Print_Station(const char* szText1, const char* szText2, int iStation);

int KORVA_Endosso_Estacao_ChequeEX(const char* szText1, const char* szText2, int iStation, const char* szLine);
int KORVA_Check_Print_StationEX(const char* szText1, const char* szText2, int iStation, const char* szLine);

int KORVA_Cheque_Endosso_EstacaoEX(const char* szText1, const char* szText2, int iStation, const char* szLine);
int KORVA_Check_Endorsement_Print_StationEX(const char* szText1, const char* szText2, int iStation, const char* szLine);

int KORVA_Cheque_Endosso_EstacaoCFG(const char* szText1, const char* szText2, int iStation, const char* szLine, int bEject);
int KORVA_Check_Endorsement_Print_StationCFG(const char* szText1, const char* szText2, int iStation, const char* szLine, int bEject);

int KORVA_Cheque_Imprimir_Endosso(const char* szLine);
int KORVA_Check_Print_Text_Line(const char* szLine);
int KORVA_Imprimir_Endosso_Cheque(const char* szLine);

int KORVA_Cheque_Ejetar_Endosso(void);
int KORVA_Check_Eject_Paper(void);
int KORVA_Ejetar_Endosso_Cheque(void);

int KORVA_Cheque_Cancelar_Impressao(void);
int KORVA_Cancelar_Impressao_Cheque(void);
int KORVA_Check_Cancel(void);

/* szMicr: at least 256 bytes. */
int KORVA_Cheque_Ler_MICR(char* szMicr);
int KORVA_Check_Read_MICR(char* szMicr);
int KORVA_Ler_Codigo_Cheque(char* szMicr);

int KORVA_Cheque_Set_Path(const char* szFolder);
int KORVA_Check_Set_Path(const char* szFolder);

int KORVA_Config_Aut_Bitmap(int bEnable, const char* szBitmap, const char* szValue);

int KORVA_Gaveta_Abrir(int iCharacter);
int KORVA_Abrir_Gaveta(int iCharacter);
int KORVA_Open_Cash_Drawer(int iCharacter);

int KORVA_Impressora_Abrir_Gaveta(void);
int KORVA_Printer_Open_Cash_Drawer(void);

int KORVA_Gaveta_Obter_Estado(int* piOpen);
int KORVA_Get_Cash_Drawer_State(int* piOpen);
int KORVA_Obter_Estado_Gaveta(int* piOpen);

int KORVA_Impressora_Cortar_Papel(void);
int KORVA_Printer_Paper_Cut(void);

int KORVA_Impressora_Avancar_Papel(int iLines);
int KORVA_Printer_Paper_Feed(int iLines);

int KORVA_Autenticar_Imprimir(const char* szText);
int KORVA_Autenticar(const char* szText);
int KORVA_Authenticate(const char* szText);

int KORVA_Autenticar_ImprimirEX(const char* szText);
int KORVA_AutenticarEX(const char* szText);
int KORVA_AuthenticateEX(const char* szText);

int KORVA_Autenticar_Imprimir_Parcela(const char* szLine1, const char* szLine2, int iInstalment, int iLate);
int KORVA_Authenticate_Print_Parcel(const char* szLine1, const char* szLine2, int iInstalment, int iLate);

int KORVA_Autenticar_Reimprimir(void);
int KORVA_ReAuthenticate(void);
int KORVA_Reimprimir_Autenticacao(void);

int KORVA_Autenticar_ReimprimirEX(void);
int KORVA_ReAuthenticateEX(void);
int KORVA_Reimprimir_AutenticacaoEX(void);

/* ==== Display, scanner, symbol reader, firmware and pass-through ==== */

int KORVA_Display_Enviar_Texto(const char* szText);
int KORVA_Display_Send_Text(const char* szText);

int KORVA_Display_Cursor(int iPosition, int iFirst, int iSecond);
int KORVA_Display_Set_Cursor(int iPosition, int iFirst, int iSecond);

int KORVA_Display_Apagar_Texto(int iMode);
int KORVA_Display_Clear(int iMode);

int KORVA_Display_Configurar(int iValue0, int iValue1, int iValue2);
int KORVA_Display_Config(int iValue0, int iValue1, int iValue2);

int KORVA_Display_Inicializar(int iMode);
int KORVA_Display_Start(int iMode);

int KORVA_Display_Antiga(const char* szFile, int iUnused1, int iUnused2, const char* szModulus, const char* szPrivateExponent);
int KORVA_Display_OLD(const char* szFile, int iUnused1, int iUnused2, const char* szModulus, const char* szPrivateExponent);

int KORVA_Display_Antiga2(const char* szFirst, const char* szSecond, int iMode);
int KORVA_Display_OLD2(const char* szFirst, const char* szSecond, int iMode);

int KORVA_Display_Antiga3(const char* szMirrorFile);
int KORVA_Display_OLD3(const char* szMirrorFile);

int KORVA_Scanner_Iniciar(int iMode, int* piValue1, int* piValue2, int* piValue3, int* piValue4, int* piValue5, int* piValue6, int* piValue7, int* piValue8, int* piValue9, int* piValue10, int* piValue11);
int KORVA_Scanner_Start(int iMode, int* piValue1, int* piValue2, int* piValue3, int* piValue4, int* piValue5, int* piValue6, int* piValue7, int* piValue8, int* piValue9, int* piValue10, int* piValue11);

/* pbImage: at least 2048 bytes. */
int KORVA_Scanner_Continuar(unsigned char* pbImage, int* piFlag);
int KORVA_Scanner_Continue(unsigned char* pbImage, int* piFlag);

int KORVA_Scanner_Finalizar(void);
int KORVA_Scanner_End(void);

int KORVA_Scanner_Cancelar(void);
int KORVA_Scanner_Void(void);

int KORVA_Scanner_Pre_Scan(int* piFirst, int* piSecond);

int KORVA_Scanner_Configurar_Area(int iA, int iB, int iC, int iD);
int KORVA_Scanner_Config_Area(int iA, int iB, int iC, int iD);

int KORVA_Scanner_Obter_Area(int* piA, int* piB, int* piC, int* piD);
int KORVA_Scanner_Get_Area(int* piA, int* piB, int* piC, int* piD);

int KORVA_Scanner_Configurar_Recorte(int iA, int iB, int iC, int iD, int iE);
int KORVA_ScannerConfigRecorte(int iA, int iB, int iC, int iD, int iE);
int KORVA_Scanner_Config_Crop(int iA, int iB, int iC, int iD, int iE);

int KORVA_Scanner_Obter_Recorte(int iCrop, int* piA, int* piB, int* piC, int* piD);
int KORVA_Scanner_Get_Crop(int iCrop, int* piA, int* piB, int* piC, int* piD);

int KORVA_Scanner_Apagar_Recorte(int iCrop);
int KORVA_Scanner_Void_Crop(int iCrop);

int KORVA_Open_Scanner_Port(int iSpeed, int iPort, int iDataBits, int iParity, int iStopBits);

int KORVA_Close_Scanner_Port(void);

int KORVA_Initialize_Aztec_Interface(void);

int KORVA_Read_Aztec_Symbol(void);

int KORVA_Decode_Symbol(int* piIndex);

int KORVA_Reset_Symbols_Read(void);

int KORVA_Update_Output_Buffer(void);

/* pbData: at least 309136 bytes. */
int KORVA_Get_Output_Buffer(unsigned char* pbData, int* piCount);

int KORVA_Is_Read_Completed(void);

int KORVA_Empty_Symbol_Read_Buffer(void);

int KORVA_Is_Scanner_Data_Available(void);

int KORVA_Set_Printer_Type(int iType);

/* pbData: the byte count the printer names, at most 36863 bytes. */
int KORVA_Download_Firmware(const char* szRequest, unsigned char* pbData);
int KORVA_Get_Firmware(const char* szRequest, unsigned char* pbData);

int KORVA_Inicia_Download_Firmware_DS(void);
int KORVA_IniciaDownloadFirmwareDS(void);
int KORVA_Start_Get_Firmware_DS(void);

/* pbData: the byte count the printer names, at most 36863 bytes. */
int KORVA_Download_Firmware_DS(unsigned char* pbData);
int KORVA_Get_Firmware_DS(unsigned char* pbData);

/* szPosition: at least 16 bytes, holding the position text; pbData: at least 4224 bytes; pcMore: one character. */
int KORVA_Obter_Binario_MFD(char* szPosition, unsigned char* pbData, int* piBlockSize, char* pcMore);
int KORVA_Get_Dump_MFD(char* szPosition, unsigned char* pbData, int* piBlockSize, char* pcMore);

int KORVA_Obter_Arquivo_Binario_MFD(const char* szFile);
int KORVA_Get_Dump_MFD_File(const char* szFile);

/* szProgress: at least 5 bytes. */
int KORVA_Obter_Arquivo_Binario_MFD_Progresso(const char* szFile, char* szProgress);

/* ==== The newer command set: fiscal ticket ==== */
/* Every function of this section logs its call, runs the common begin step and returns 1 without
 * sending a command of its own or writing an output: the printer is always driven with the classic
 * command set in this library. A begin step that fails gives its own nonzero value. These functions
 * write no status of their own: after one of them the status record holds what the previous
 * command, or the begin step's failure, left there. In the open-and-close-per-command mode the port
 * the begin step opened is closed again before the function returns. Every argument is text; a
 * number is read from its leading blanks, sign and digits (none gives 0), and an output is read
 * back for the log only up to its documented size. The operations behind them run only in the
 * library's own tests. */

/* szDocument: at least 10 bytes; szOut5: at least 16 bytes; szOut6: at least 15 bytes; szOut7: at least 21 bytes. */
int KORVA_QRT_ECF_Fiscal_Abrir_Cupom(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
int KORVA_VQD_Fiscal_Abrir_Cupom(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
int _KORVA_VQD_Fiscal_Abrir_Cupom(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
int KORVAQRTECFFiscalAbrirCupom(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);

int KORVA_QRT_ECF_Fiscal_Abrir_CupomEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int KORVA_VQD_Fiscal_Abrir_CupomEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int _KORVA_VQD_Fiscal_Abrir_CupomEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int KORVAQRTECFFiscalAbrirCupomEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);

/* szItem: at least 4 bytes; szOut11: at least 9 bytes; szOut12: at least 14 bytes. */
int KORVA_QRT_ECF_Fiscal_Vender_Item(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding, char* szItem, char* szOut11, char* szOut12);
int KORVA_VQD_Fiscal_Vender_Item(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding, char* szItem, char* szOut11, char* szOut12);
int _KORVA_VQD_Fiscal_Vender_Item(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding, char* szItem, char* szOut11, char* szOut12);
int KORVAQRTECFFiscalVenderItem(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding, char* szItem, char* szOut11, char* szOut12);

int KORVA_QRT_ECF_Fiscal_Vender_ItemEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding);
int KORVA_VQD_Fiscal_Vender_ItemEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding);
int _KORVA_VQD_Fiscal_Vender_ItemEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding);
int KORVAQRTECFFiscalVenderItemEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding);

/* szOut2: at least 14 bytes. */
int KORVA_QRT_ECF_Fiscal_Cancelar_Item(const char* szItem, char* szOut2);
int KORVA_VQD_Fiscal_Cancelar_Item(const char* szItem, char* szOut2);
int _KORVA_VQD_Fiscal_Cancelar_Item(const char* szItem, char* szOut2);
int KORVAQRTECFFiscalCancelarItem(const char* szItem, char* szOut2);

int KORVA_QRT_ECF_Fiscal_Cancelar_ItemEX(const char* szItem);
int KORVA_VQD_Fiscal_Cancelar_ItemEX(const char* szItem);
int _KORVA_VQD_Fiscal_Cancelar_ItemEX(const char* szItem);
int KORVAQRTECFFiscalCancelarItemEX(const char* szItem);

/* szOut6: at least 14 bytes. */
int KORVA_QRT_ECF_Fiscal_Pagamento(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5, char* szOut6);
int KORVA_VQD_Fiscal_Pagamento(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5, char* szOut6);
int _KORVA_VQD_Fiscal_Pagamento(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5, char* szOut6);
int KORVAQRTECFFiscalPagamento(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5, char* szOut6);

int KORVA_QRT_ECF_Fiscal_PagamentoEX(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5);
int KORVA_VQD_Fiscal_PagamentoEX(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5);
int _KORVA_VQD_Fiscal_PagamentoEX(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5);
int KORVAQRTECFFiscalPagamentoEX(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5);

/* szDocument: at least 10 bytes; szOut5: at least 16 bytes; szOut6: at least 15 bytes; szPayments: at least 41 bytes; szList8: at least 41 bytes; szList9: at least 261 bytes; szList10: at least 41 bytes. */
int KORVA_QRT_ECF_Fiscal_Fechar_Cupom(const char* szSelector1, const char* szSelector2, const char* szMessage, char* szDocument, char* szOut5, char* szOut6, char* szPayments, char* szList8, char* szList9, char* szList10);
int KORVA_VQD_Fiscal_Fechar_Cupom(const char* szSelector1, const char* szSelector2, const char* szMessage, char* szDocument, char* szOut5, char* szOut6, char* szPayments, char* szList8, char* szList9, char* szList10);
int _KORVA_VQD_Fiscal_Fechar_Cupom(const char* szSelector1, const char* szSelector2, const char* szMessage, char* szDocument, char* szOut5, char* szOut6, char* szPayments, char* szList8, char* szList9, char* szList10);
int KORVAQRTECFFiscalFecharCupom(const char* szSelector1, const char* szSelector2, const char* szMessage, char* szDocument, char* szOut5, char* szOut6, char* szPayments, char* szList8, char* szList9, char* szList10);

int KORVA_QRT_ECF_Fiscal_Fechar_CupomEX(const char* szSelector1, const char* szSelector2, const char* szMessage);
int KORVA_VQD_Fiscal_Fechar_CupomEX(const char* szSelector1, const char* szSelector2, const char* szMessage);
int _KORVA_VQD_Fiscal_Fechar_CupomEX(const char* szSelector1, const char* szSelector2, const char* szMessage);
int KORVAQRTECFFiscalFecharCupomEX(const char* szSelector1, const char* szSelector2, const char* szMessage);

int KORVA_QRT_ECF_Fiscal_Cancelar_Cupom(const char* szDocument);
int KORVA_VQD_Fiscal_Cancelar_Cupom(const char* szDocument);
int _KORVA_VQD_Fiscal_Cancelar_Cupom(const char* szDocument);
int KORVAQRTECFFiscalCancelarCupom(const char* szDocument);

int KORVA_QRT_ECF_Fiscal_Abrir_Cupom_CFE(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6, const char* szArg7, const char* szArg8, const char* szArg9, const char* szArg10);
int KORVA_VQD_Fiscal_Abrir_Cupom_CFE(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6, const char* szArg7, const char* szArg8, const char* szArg9, const char* szArg10);
int _KORVA_VQD_Fiscal_Abrir_Cupom_CFE(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6, const char* szArg7, const char* szArg8, const char* szArg9, const char* szArg10);
int KORVAQRTECFFiscalAbrirCupomCFE(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6, const char* szArg7, const char* szArg8, const char* szArg9, const char* szArg10);

/* szItem: at least 4 bytes; szOut23: at least 9 bytes; szOut24: at least 14 bytes. */
int KORVA_QRT_ECF_Fiscal_Vender_Item_Detalhado(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21, char* szItem, char* szOut23, char* szOut24);
int KORVA_VQD_Fiscal_Vender_Item_Detalhado(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21, char* szItem, char* szOut23, char* szOut24);
int _KORVA_VQD_Fiscal_Vender_Item_Detalhado(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21, char* szItem, char* szOut23, char* szOut24);
int KORVAQRTECFFiscalVenderItemDetal(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21, char* szItem, char* szOut23, char* szOut24);

int KORVA_QRT_ECF_Fiscal_Vender_Item_DetalhadoEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21);
int KORVA_VQD_Fiscal_Vender_Item_DetalhadoEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21);
int _KORVA_VQD_Fiscal_Vender_Item_DetalhadoEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21);
int KORVAQRTECFFiscalVenderItemDetEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21);

/* ==== The newer command set: non-fiscal documents ==== */

/* szDocument: at least 10 bytes; szOut9: at least 16 bytes; szOut10: at least 15 bytes; szOut11: at least 21 bytes; szOut12: at least 3 bytes; szOut13: at least 3 bytes; szOut14: at least 3 bytes. */
int KORVA_QRT_ECF_NaoFiscal_Abrir_CCD(const char* szPaymentNumber, const char* szForm, const char* szInstalments, const char* szInstalment, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13, char* szOut14);
int KORVA_VQD_NaoFiscal_Abrir_CCD(const char* szPaymentNumber, const char* szForm, const char* szInstalments, const char* szInstalment, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13, char* szOut14);
int _KORVA_VQD_NaoFiscal_Abrir_CCD(const char* szPaymentNumber, const char* szForm, const char* szInstalments, const char* szInstalment, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13, char* szOut14);
int KORVAQRTECFNaoFiscalAbrirCCD(const char* szPaymentNumber, const char* szForm, const char* szInstalments, const char* szInstalment, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13, char* szOut14);

int KORVA_QRT_ECF_NaoFiscal_Abrir_CCDEX(const char* szPaymentNumber, const char* szForm, const char* szInstalments, const char* szInstalment, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int KORVA_VQD_NaoFiscal_Abrir_CCDEX(const char* szPaymentNumber, const char* szForm, const char* szInstalments, const char* szInstalment, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int _KORVA_VQD_NaoFiscal_Abrir_CCDEX(const char* szPaymentNumber, const char* szForm, const char* szInstalments, const char* szInstalment, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int KORVAQRTECFNaoFiscalAbrirCCDEX(const char* szPaymentNumber, const char* szForm, const char* szInstalments, const char* szInstalment, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);

int KORVA_QRT_ECF_NaoFiscal_Imprimir_Linha(const char* szText);
int KORVA_VQD_NaoFiscal_Imprimir_Linha(const char* szText);
int _KORVA_VQD_NaoFiscal_Imprimir_Linha(const char* szText);
int KORVAQRTECFNaoFiscalImprimirLinh(const char* szText);

/* szDocument: at least 10 bytes; szOut3: at least 16 bytes; szOut4: at least 15 bytes. */
int KORVA_QRT_ECF_NaoFiscal_Fechar_CCD_RG(const char* szSelector, char* szDocument, char* szOut3, char* szOut4);
int KORVA_VQD_NaoFiscal_Fechar_CCD_RG(const char* szSelector, char* szDocument, char* szOut3, char* szOut4);
int _KORVA_VQD_NaoFiscal_Fechar_CCD_RG(const char* szSelector, char* szDocument, char* szOut3, char* szOut4);
int KORVAQRTECFNaoFiscalFecharCCDRG(const char* szSelector, char* szDocument, char* szOut3, char* szOut4);

int KORVA_QRT_ECF_NaoFiscal_Fechar_CCD_RGEX(const char* szSelector);
int KORVA_VQD_NaoFiscal_Fechar_CCD_RGEX(const char* szSelector);
int _KORVA_VQD_NaoFiscal_Fechar_CCD_RGEX(const char* szSelector);

/* szDocument: at least 10 bytes; szOut3: at least 16 bytes; szOut4: at least 15 bytes; szOut5: at least 21 bytes. */
int KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_Gerencial(const char* szReport, char* szDocument, char* szOut3, char* szOut4, char* szOut5);
int KORVA_VQD_NaoFiscal_Abrir_Relatorio_Gerencial(const char* szReport, char* szDocument, char* szOut3, char* szOut4, char* szOut5);
int _KORVA_VQD_NaoFiscal_Abrir_Relatorio_Gerencial(const char* szReport, char* szDocument, char* szOut3, char* szOut4, char* szOut5);
int KORVAQRTECFNaoFiscalAbrirRG(const char* szReport, char* szDocument, char* szOut3, char* szOut4, char* szOut5);

int KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_GerencialEX(const char* szReport);
int KORVA_VQD_NaoFiscal_Abrir_Relatorio_GerencialEX(const char* szReport);
int _KORVA_VQD_NaoFiscal_Abrir_Relatorio_GerencialEX(const char* szReport);
int KORVAQRTECFNaoFiscalAbrirRGEX(const char* szReport);

/* szDocument: at least 10 bytes; szOut6: at least 16 bytes; szOut7: at least 15 bytes; szOut8: at least 21 bytes; szOut9: at least 3 bytes; szOut10: at least 3 bytes. */
int KORVA_QRT_ECF_NaoFiscal_Cancelar_CCD(const char* szNumber, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut6, char* szOut7, char* szOut8, char* szOut9, char* szOut10);
int KORVA_VQD_NaoFiscal_Cancelar_CCD(const char* szNumber, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut6, char* szOut7, char* szOut8, char* szOut9, char* szOut10);
int _KORVA_VQD_NaoFiscal_Cancelar_CCD(const char* szNumber, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut6, char* szOut7, char* szOut8, char* szOut9, char* szOut10);
int KORVAQRTECFNaoFiscalCancelarCCD(const char* szNumber, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut6, char* szOut7, char* szOut8, char* szOut9, char* szOut10);

int KORVA_QRT_ECF_NaoFiscal_Cancelar_CCDEX(const char* szNumber, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int KORVA_VQD_NaoFiscal_Cancelar_CCDEX(const char* szNumber, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int _KORVA_VQD_NaoFiscal_Cancelar_CCDEX(const char* szNumber, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int KORVAQRTECFNaoFiscalCancelaCCDEX(const char* szNumber, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);

int KORVA_QRT_ECF_NaoFiscal_Nova_Via_CCD(void);
int KORVA_VQD_NaoFiscal_Nova_Via_CCD(void);
int _KORVA_VQD_NaoFiscal_Nova_Via_CCD(void);
int KORVAQRTECFNaoFiscalNovaViaCCD(void);

int KORVA_QRT_ECF_NaoFiscal_Reimprimir_CCD(void);
int KORVA_VQD_NaoFiscal_Reimprimir_CCD(void);
int _KORVA_VQD_NaoFiscal_Reimprimir_CCD(void);
int KORVAQRTECFNaoFiscalReimprimiCCD(void);

/* szDocument: at least 10 bytes; szOut5: at least 16 bytes; szOut6: at least 15 bytes; szOut7: at least 21 bytes. */
int KORVA_QRT_ECF_NaoFiscal_Abrir_Comprovante(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
int KORVA_VQD_NaoFiscal_Abrir_Comprovante(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
int _KORVA_VQD_NaoFiscal_Abrir_Comprovante(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
int KORVAQRTECFNaoFiscalAbrirComprov(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);

int KORVA_QRT_ECF_NaoFiscal_Abrir_ComprovanteEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int KORVA_VQD_NaoFiscal_Abrir_ComprovanteEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int _KORVA_VQD_NaoFiscal_Abrir_ComprovanteEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int KORVAQRTECFNaoFiscalAbrirComprEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);

/* szItem: at least 4 bytes; szOut4: at least 14 bytes. */
int KORVA_QRT_ECF_NaoFiscal_Vender_Item(const char* szTotaliser, const char* szAmount, char* szItem, char* szOut4);
int KORVA_VQD_NaoFiscal_Vender_Item(const char* szTotaliser, const char* szAmount, char* szItem, char* szOut4);
int _KORVA_VQD_NaoFiscal_Vender_Item(const char* szTotaliser, const char* szAmount, char* szItem, char* szOut4);
int KORVAQRTECFNaoFiscalVenderItem(const char* szTotaliser, const char* szAmount, char* szItem, char* szOut4);

int KORVA_QRT_ECF_NaoFiscal_Vender_ItemEX(const char* szTotaliser, const char* szAmount);
int KORVA_VQD_NaoFiscal_Vender_ItemEX(const char* szTotaliser, const char* szAmount);
int _KORVA_VQD_NaoFiscal_Vender_ItemEX(const char* szTotaliser, const char* szAmount);
int KORVAQRTECFNaoFiscalVenderItemEX(const char* szTotaliser, const char* szAmount);

/* szDocument: at least 10 bytes; szOut4: at least 16 bytes; szOut5: at least 15 bytes; szPayments: at least 41 bytes; szList7: at least 41 bytes; szList8: at least 261 bytes; szList9: at least 41 bytes. */
int KORVA_QRT_ECF_NaoFiscal_Fechar_Comprovante(const char* szSelector, const char* szMessage, char* szDocument, char* szOut4, char* szOut5, char* szPayments, char* szList7, char* szList8, char* szList9);
int KORVA_VQD_NaoFiscal_Fechar_Comprovante(const char* szSelector, const char* szMessage, char* szDocument, char* szOut4, char* szOut5, char* szPayments, char* szList7, char* szList8, char* szList9);
int _KORVA_VQD_NaoFiscal_Fechar_Comprovante(const char* szSelector, const char* szMessage, char* szDocument, char* szOut4, char* szOut5, char* szPayments, char* szList7, char* szList8, char* szList9);
int KORVAQRTECFNaoFiscalFecharCompro(const char* szSelector, const char* szMessage, char* szDocument, char* szOut4, char* szOut5, char* szPayments, char* szList7, char* szList8, char* szList9);

int KORVA_QRT_ECF_NaoFiscal_Fechar_ComprovanteEX(const char* szSelector, const char* szMessage);
int KORVA_VQD_NaoFiscal_Fechar_ComprovanteEX(const char* szSelector, const char* szMessage);
int _KORVA_VQD_NaoFiscal_Fechar_ComprovanteEX(const char* szSelector, const char* szMessage);
int KORVAQRTECFNaoFiscalFecharCompEX(const char* szSelector, const char* szMessage);

/* szDocument: at least 10 bytes; szOut7: at least 16 bytes; szOut8: at least 15 bytes; szOut9: at least 21 bytes; szOut10: at least 41 bytes; szOut11: at least 41 bytes; szOut12: at least 261 bytes; szOut13: at least 41 bytes. */
int KORVA_QRT_ECF_NaoFiscal_Cancelar_Pagamento(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText, char* szDocument, char* szOut7, char* szOut8, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13);
int KORVA_VQD_NaoFiscal_Cancelar_Pagamento(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText, char* szDocument, char* szOut7, char* szOut8, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13);
int _KORVA_VQD_NaoFiscal_Cancelar_Pagamento(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText, char* szDocument, char* szOut7, char* szOut8, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13);
int KORVAQRTECFNaoFiscalCancelarPag(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText, char* szDocument, char* szOut7, char* szOut8, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13);

int KORVA_QRT_ECF_NaoFiscal_Cancelar_PagamentoEX(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText);
int KORVA_VQD_NaoFiscal_Cancelar_PagamentoEX(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText);
int _KORVA_VQD_NaoFiscal_Cancelar_PagamentoEX(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText);
int KORVAQRTECFNaoFiscalCancelarPaEX(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText);

/* szDocument: at least 10 bytes; szOut5: at least 16 bytes; szOut6: at least 15 bytes; szOut7: at least 21 bytes. */
int KORVA_QRT_ECF_NaoFiscal_Sangria_Fundo_Troco(const char* szKind, const char* szAmount, const char* szText, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
int KORVA_VQD_NaoFiscal_Sangria_Fundo_Troco(const char* szKind, const char* szAmount, const char* szText, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
int _KORVA_VQD_NaoFiscal_Sangria_Fundo_Troco(const char* szKind, const char* szAmount, const char* szText, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
int KORVAQRTECFNaoFiscalSangriaFundo(const char* szKind, const char* szAmount, const char* szText, char* szDocument, char* szOut5, char* szOut6, char* szOut7);

int KORVA_QRT_ECF_NaoFiscal_Sangria_Fundo_TrocoEX(const char* szKind, const char* szAmount, const char* szText);
int KORVA_VQD_NaoFiscal_Sangria_Fundo_TrocoEX(const char* szKind, const char* szAmount, const char* szText);
int _KORVA_VQD_NaoFiscal_Sangria_Fundo_TrocoEX(const char* szKind, const char* szAmount, const char* szText);
int KORVAQRTECFNaoFiscalSangriaFunEX(const char* szKind, const char* szAmount, const char* szText);

int KORVA_QRT_ECF_NaoFiscal_Imprime_QRCode(const char* szParam1, const char* szParam2, const char* szParam3, const char* szData);
int KORVA_VQD_NaoFiscal_Imprime_QRCode(const char* szParam1, const char* szParam2, const char* szParam3, const char* szData);
int _KORVA_VQD_NaoFiscal_Imprime_QRCode(const char* szParam1, const char* szParam2, const char* szParam3, const char* szData);
int KORVAQRTECFNaoFiscalImpriQRCode(const char* szParam1, const char* szParam2, const char* szParam3, const char* szData);

/* ==== The newer command set: printer ==== */

int KORVA_QRT_ECF_Impressora_Cortar_Papel(void);
int KORVA_VQD_Impressora_Cortar_Papel(void);
int _KORVA_VQD_Impressora_Cortar_Papel(void);
int KORVAQRTECFImpressoraCortarPapel(void);

int KORVA_QRT_ECF_Impressora_Abrir_Gaveta(void);
int KORVA_VQD_Impressora_Abrir_Gaveta(void);
int _KORVA_VQD_Impressora_Abrir_Gaveta(void);
int KORVAQRTECFImpressoraAbrirGaveta(void);

int KORVA_QRT_ECF_Impressora_Interrompe_Leitura(void);
int KORVA_VQD_Impressora_Interrompe_Leitura(void);
int _KORVA_VQD_Impressora_Interrompe_Leitura(void);
int KORVAQRTECFImpressoraInterrompeL(void);

/* ==== The newer command set: fiscal reports ==== */

int KORVA_QRT_ECF_RelatorioFiscal_LeituraX(void);
int KORVA_VQD_RelatorioFiscal_LeituraX(void);
int _KORVA_VQD_RelatorioFiscal_LeituraX(void);
int KORVAQRTECFRelatorioFiscalLX(void);

/* szReading: at least 1048576 bytes. */
int KORVA_QRT_ECF_RelatorioFiscal_LeituraXEX(const char* szMode, char* szReading);
int KORVA_VQD_RelatorioFiscal_LeituraXEX(const char* szMode, char* szReading);
int _KORVA_VQD_RelatorioFiscal_LeituraXEX(const char* szMode, char* szReading);
int KORVAQRTECFRelatorioFiscalLXEX(const char* szMode, char* szReading);

/* szOut4: at least 9 bytes. */
int KORVA_QRT_ECF_RelatorioFiscal_RZ(const char* szDate, const char* szTime, const char* szSelector, char* szOut4);
int KORVA_VQD_RelatorioFiscal_RZ(const char* szDate, const char* szTime, const char* szSelector, char* szOut4);
int _KORVA_VQD_RelatorioFiscal_RZ(const char* szDate, const char* szTime, const char* szSelector, char* szOut4);
int KORVAQRTECFRelatorioFiscalRZ(const char* szDate, const char* szTime, const char* szSelector, char* szOut4);

int KORVA_QRT_ECF_RelatorioFiscal_RZEX(const char* szDate, const char* szTime, const char* szSelector);
int KORVA_VQD_RelatorioFiscal_RZEX(const char* szDate, const char* szTime, const char* szSelector);
int _KORVA_VQD_RelatorioFiscal_RZEX(const char* szDate, const char* szTime, const char* szSelector);

/* szReading: at least 1048576 bytes. */
int KORVA_QRT_ECF_RelatorioFiscal_Leitura_MF(const char* szMode, const char* szSelector2, const char* szSelector3, const char* szStart, const char* szEnd, char* szReading);
int KORVA_VQD_RelatorioFiscal_Leitura_MF(const char* szMode, const char* szSelector2, const char* szSelector3, const char* szStart, const char* szEnd, char* szReading);
int _KORVA_VQD_RelatorioFiscal_Leitura_MF(const char* szMode, const char* szSelector2, const char* szSelector3, const char* szStart, const char* szEnd, char* szReading);
int KORVAQRTECFRelatorioFiscalLMF(const char* szMode, const char* szSelector2, const char* szSelector3, const char* szStart, const char* szEnd, char* szReading);

int KORVA_QRT_ECF_RelatorioFiscal_Leitura_MFEX(const char* szSelector2, const char* szSelector3, const char* szStart, const char* szEnd);
int KORVA_VQD_RelatorioFiscal_Leitura_MFEX(const char* szSelector2, const char* szSelector3, const char* szStart, const char* szEnd);
int _KORVA_VQD_RelatorioFiscal_Leitura_MFEX(const char* szSelector2, const char* szSelector3, const char* szStart, const char* szEnd);
int KORVAQRTECFRelatorioFiscalLMFEX(const char* szSelector2, const char* szSelector3, const char* szStart, const char* szEnd);

int KORVA_QRT_ECF_RelatorioFiscal_Imprime_RTD_RZ(const char* szText);
int KORVA_VQD_RelatorioFiscal_Imprime_RTD_RZ(const char* szText);
int _KORVA_VQD_RelatorioFiscal_Imprime_RTD_RZ(const char* szText);
int KORVAQRTECFRelatorioFiscalRTDRZ(const char* szText);

int KORVA_QRT_ECF_RelatorioFiscal_Reimprimir_MFD(const char* szSelector, const char* szFirst, const char* szSecond);
int KORVA_VQD_RelatorioFiscal_Reimprimir_MFD(const char* szSelector, const char* szFirst, const char* szSecond);
int _KORVA_VQD_RelatorioFiscal_Reimprimir_MFD(const char* szSelector, const char* szFirst, const char* szSecond);
int KORVAQRTECFRelatorioFiscalReiMFD(const char* szSelector, const char* szFirst, const char* szSecond);

/* ==== The newer command set: configuration ==== */

int KORVA_QRT_ECF_Config_Mensagem_Aplicacao(const char* szMessage);
int KORVA_VQD_Config_Mensagem_Aplicacao(const char* szMessage);
int _KORVA_VQD_Config_Mensagem_Aplicacao(const char* szMessage);
int KORVAQRTECFConfigMensagemAplicac(const char* szMessage);

int KORVA_QRT_ECF_Config_Horario_Verao(const char* szSwitch);
int KORVA_VQD_Config_Horario_Verao(const char* szSwitch);
int _KORVA_VQD_Config_Horario_Verao(const char* szSwitch);
int KORVAQRTECFConfigHorarioVerao(const char* szSwitch);

int KORVA_QRT_ECF_Config_Aliquota(const char* szIndex, const char* szKind, const char* szRate);
int KORVA_VQD_Config_Aliquota(const char* szIndex, const char* szKind, const char* szRate);
int _KORVA_VQD_Config_Aliquota(const char* szIndex, const char* szKind, const char* szRate);
int KORVAQRTECFConfigAliquota(const char* szIndex, const char* szKind, const char* szRate);

int KORVA_QRT_ECF_Config_HabilitarFIN(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
int KORVA_VQD_Config_HabilitarFIN(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
int _KORVA_VQD_Config_HabilitarFIN(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
int KORVAQRTECFConfigHabilitarFIN(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);

int KORVA_QRT_ECF_Config_DesabilitarFIN(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
int KORVA_VQD_Config_DesabilitarFIN(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
int _KORVA_VQD_Config_DesabilitarFIN(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
int KORVAQRTECFConfigDesabilitarFIN(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);

int KORVA_QRT_ECF_Config_Forma_Pagamento(const char* szIndex, const char* szName, const char* szSwitch);
int KORVA_VQD_Config_Forma_Pagamento(const char* szIndex, const char* szName, const char* szSwitch);
int _KORVA_VQD_Config_Forma_Pagamento(const char* szIndex, const char* szName, const char* szSwitch);
int KORVAQRTECFConfigFormaPagamento(const char* szIndex, const char* szName, const char* szSwitch);

int KORVA_QRT_ECF_Config_Forma_Pagamento2(const char* szIndex, const char* szName, const char* szSwitch);
int KORVA_VQD_Config_Forma_Pagamento2(const char* szIndex, const char* szName, const char* szSwitch);
int _KORVA_VQD_Config_Forma_Pagamento2(const char* szIndex, const char* szName, const char* szSwitch);
int KORVAQRTECFConfigFormaPagamento2(const char* szIndex, const char* szName, const char* szSwitch);

int KORVA_QRT_ECF_Config_Totalizador_NaoFiscal(const char* szIndex, const char* szName, const char* szKind);
int KORVA_VQD_Config_Totalizador_NaoFiscal(const char* szIndex, const char* szName, const char* szKind);
int _KORVA_VQD_Config_Totalizador_NaoFiscal(const char* szIndex, const char* szName, const char* szKind);
int KORVAQRTECFConfigTotalizadorNF(const char* szIndex, const char* szName, const char* szKind);

int KORVA_QRT_ECF_Config_Relatorio_Gerencial(const char* szIndex, const char* szName);
int KORVA_VQD_Config_Relatorio_Gerencial(const char* szIndex, const char* szName);
int _KORVA_VQD_Config_Relatorio_Gerencial(const char* szIndex, const char* szName);
int KORVAQRTECFConfigRGerencial(const char* szIndex, const char* szName);

int KORVA_QRT_ECF_Config_Chave_Publica_Fisco(const char* szFirst, const char* szSecond);
int KORVA_VQD_Config_Chave_Publica_Fisco(const char* szFirst, const char* szSecond);
int _KORVA_VQD_Config_Chave_Publica_Fisco(const char* szFirst, const char* szSecond);
int KORVAQRTECFConfigChavePublica(const char* szFirst, const char* szSecond);

int KORVA_QRT_ECF_Config_Endereco_Transmissao_Eletronica(const char* szAddress);
int KORVA_VQD_Config_Endereco_Transmissao_Eletronica(const char* szAddress);
int _KORVA_VQD_Config_Endereco_Transmissao_Eletronica(const char* szAddress);
int KORVAQRTECFConfigEndTransEletr(const char* szAddress);

int KORVA_QRT_ECF_Config_Loja(const char* szShop);
int KORVA_VQD_Config_Loja(const char* szShop);
int _KORVA_VQD_Config_Loja(const char* szShop);
int KORVAQRTECFConfigLoja(const char* szShop);

int KORVA_QRT_ECF_Config_Numero_ECF(const char* szNumber);
int KORVA_VQD_Config_Numero_ECF(const char* szNumber);
int _KORVA_VQD_Config_Numero_ECF(const char* szNumber);
int KORVAQRTECFConfigNumeroECF(const char* szNumber);

int KORVA_QRT_ECF_Config_Informacoes_Usuario(const char* szFirst, const char* szSecond, const char* szThird);
int KORVA_VQD_Config_Informacoes_Usuario(const char* szFirst, const char* szSecond, const char* szThird);
int _KORVA_VQD_Config_Informacoes_Usuario(const char* szFirst, const char* szSecond, const char* szThird);
int KORVAQRTECFConfigInformacUsuario(const char* szFirst, const char* szSecond, const char* szThird);

int KORVA_QRT_ECF_Config_Quantidade_Documentos_Autorizados(const char* szText);
int KORVA_VQD_Config_Quantidade_Documentos_Autorizados(const char* szText);
int _KORVA_VQD_Config_Quantidade_Documentos_Autorizados(const char* szText);
int KORVAQRTECFConfigQuantDocAut(const char* szText);

int KORVA_QRT_ECF_Config_CNPJ_IE_IM(const char* szCnpj, const char* szIe, const char* szIm, const char* szArg4, const char* szArg5, const char* szSwitch, const char* szArg7);
int KORVA_VQD_Config_CNPJ_IE_IM(const char* szCnpj, const char* szIe, const char* szIm, const char* szArg4, const char* szArg5, const char* szSwitch, const char* szArg7);
int _KORVA_VQD_Config_CNPJ_IE_IM(const char* szCnpj, const char* szIe, const char* szIm, const char* szArg4, const char* szArg5, const char* szSwitch, const char* szArg7);
int KORVAQRTECFConfigCNPJIEIM(const char* szCnpj, const char* szIe, const char* szIm, const char* szArg4, const char* szArg5, const char* szSwitch, const char* szArg7);

int KORVA_QRT_ECF_Config_Simbolo_Moeda(const char* szSymbol);
int KORVA_VQD_Config_Simbolo_Moeda(const char* szSymbol);
int _KORVA_VQD_Config_Simbolo_Moeda(const char* szSymbol);
int KORVAQRTECFConfigSimboloMoeda(const char* szSymbol);

int KORVA_QRT_ECF_Config_Relogio(const char* szDate, const char* szTime, const char* szArg3);
int KORVA_VQD_Config_Relogio(const char* szDate, const char* szTime, const char* szArg3);
int _KORVA_VQD_Config_Relogio(const char* szDate, const char* szTime, const char* szArg3);
int KORVAQRTECFConfigRelogio(const char* szDate, const char* szTime, const char* szArg3);

int KORVA_QRT_ECF_Config_Dados_Consumidor_Rodape(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int KORVA_VQD_Config_Dados_Consumidor_Rodape(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int _KORVA_VQD_Config_Dados_Consumidor_Rodape(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int KORVAQRTECFConfigDadosConsuRoda(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);

int KORVA_QRT_ECF_Config_Operador(const char* szOperator);
int KORVA_VQD_Config_Operador(const char* szOperator);
int _KORVA_VQD_Config_Operador(const char* szOperator);
int KORVAQRTECFConfigOperador(const char* szOperator);

int KORVA_QRT_ECF_Config_Codificacao_GT(const char* szCoding);
int KORVA_VQD_Config_Codificacao_GT(const char* szCoding);
int _KORVA_VQD_Config_Codificacao_GT(const char* szCoding);
int KORVAQRTECFConfigCodificacaoGT(const char* szCoding);

/* ==== The newer command set: queries and downloads ==== */

/* szData: at least 36864 bytes. */
int KORVA_QRT_ECF_Obter_Dados(const char* szType, const char* szIndex, char* szData);
int KORVA_VQD_Obter_Dados(const char* szType, const char* szIndex, char* szData);
int _KORVA_VQD_Obter_Dados(const char* szType, const char* szIndex, char* szData);
int KORVAQRTECFObterDados(const char* szType, const char* szIndex, char* szData);

int KORVA_QRT_ECF_Obter_Binario_SB(const char* szFile);
int KORVA_VQD_Obter_Binario_SB(const char* szFile);
int _KORVA_VQD_Obter_Binario_SB(const char* szFile);
int KORVAQRTECFObterBinarioSB(const char* szFile);

int KORVA_QRT_ECF_Obter_Binario_MF(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
int KORVA_VQD_Obter_Binario_MF(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
int _KORVA_VQD_Obter_Binario_MF(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
int KORVAQRTECFObterBinarioMF(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);

int KORVA_QRT_ECF_Obter_Binario_MFD(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
int KORVA_VQD_Obter_Binario_MFD(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
int _KORVA_VQD_Obter_Binario_MFD(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
int KORVAQRTECFObterBinarioMFD(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);

int KORVA_QRT_ECF_Obter_Binario_TDM(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
int KORVA_VQD_Obter_Binario_TDM(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
int _KORVA_VQD_Obter_Binario_TDM(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
int KORVAQRTECFObterBinarioTDM(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);

/* szVersion: at least 5 bytes; szBuild: at least 3 bytes. */
int KORVA_QRT_ECF_Obter_Versao_Comandos(const char* szNumber, char* szVersion, char* szBuild);
int KORVA_VQD_Obter_Versao_Comandos(const char* szNumber, char* szVersion, char* szBuild);
int _KORVA_VQD_Obter_Versao_Comandos(const char* szNumber, char* szVersion, char* szBuild);
int KORVAQRTECFObterVersaoComandos(const char* szNumber, char* szVersion, char* szBuild);

int KORVA_QRT_ECF_Obter_XML_Cupom_Fiscal(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
int KORVA_VQD_Obter_XML_Cupom_Fiscal(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
int _KORVA_VQD_Obter_XML_Cupom_Fiscal(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
int KORVAQRTECFObterXMLCupomFiscal(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);

int KORVA_QRT_ECF_Obter_XML_NFCE(const char* szFirstFile, const char* szSecondFile);
int KORVA_VQD_Obter_XML_NFCE(const char* szFirstFile, const char* szSecondFile);
int _KORVA_VQD_Obter_XML_NFCE(const char* szFirstFile, const char* szSecondFile);

/* szTable: at least 1081 bytes. */
int KORVA_QRT_ECF_Obter_Tabela_NaoFiscais(char* szTable);
int KORVA_VQD_Obter_Tabela_NaoFiscais(char* szTable);
int _KORVA_VQD_Obter_Tabela_NaoFiscais(char* szTable);
int KORVAQRTECFObterTabelaNaoFiscais(char* szTable);

/* ==== The newer command set: discounts, surcharges and cancellations ==== */

/* szOut5: at least 14 bytes; szOut6: at least 14 bytes. */
int KORVA_QRT_ECF_Desconto_Acrescimo_Item(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem, char* szOut5, char* szOut6);
int KORVA_VQD_Desconto_Acrescimo_Item(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem, char* szOut5, char* szOut6);
int _KORVA_VQD_Desconto_Acrescimo_Item(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem, char* szOut5, char* szOut6);
int KORVAQRTECFDescontoAcrescimoItem(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem, char* szOut5, char* szOut6);

int KORVA_QRT_ECF_Desconto_Acrescimo_ItemEX(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem);
int KORVA_VQD_Desconto_Acrescimo_ItemEX(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem);
int _KORVA_VQD_Desconto_Acrescimo_ItemEX(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem);

/* szOut4: at least 14 bytes. */
int KORVA_QRT_ECF_Desconto_Acrescimo_Subtotal(const char* szSelector1, const char* szSelector2, const char* szAmount, char* szOut4);
int KORVA_VQD_Desconto_Acrescimo_Subtotal(const char* szSelector1, const char* szSelector2, const char* szAmount, char* szOut4);
int _KORVA_VQD_Desconto_Acrescimo_Subtotal(const char* szSelector1, const char* szSelector2, const char* szAmount, char* szOut4);
int KORVAQRTECFDescontoAcrescimoSubt(const char* szSelector1, const char* szSelector2, const char* szAmount, char* szOut4);

int KORVA_QRT_ECF_Desconto_Acrescimo_SubtotalEX(const char* szSelector1, const char* szSelector2, const char* szAmount);
int KORVA_VQD_Desconto_Acrescimo_SubtotalEX(const char* szSelector1, const char* szSelector2, const char* szAmount);
int _KORVA_VQD_Desconto_Acrescimo_SubtotalEX(const char* szSelector1, const char* szSelector2, const char* szAmount);
int KORVAQRTECFDescontoAcrescimSubEX(const char* szSelector1, const char* szSelector2, const char* szAmount);

/* szOut3: at least 14 bytes; szOut4: at least 14 bytes. */
int KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Item(const char* szSelector, const char* szItem, char* szOut3, char* szOut4);
int KORVA_VQD_Cancela_Desconto_Acrescimo_Item(const char* szSelector, const char* szItem, char* szOut3, char* szOut4);
int _KORVA_VQD_Cancela_Desconto_Acrescimo_Item(const char* szSelector, const char* szItem, char* szOut3, char* szOut4);
int KORVAQRTECFCancDescAcresItem(const char* szSelector, const char* szItem, char* szOut3, char* szOut4);

int KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_ItemEX(const char* szSelector, const char* szItem);
int KORVA_VQD_Cancela_Desconto_Acrescimo_ItemEX(const char* szSelector, const char* szItem);
int _KORVA_VQD_Cancela_Desconto_Acrescimo_ItemEX(const char* szSelector, const char* szItem);
int KORVAQRTECFCancDescAcresItemEX(const char* szSelector, const char* szItem);

/* szOut2: at least 14 bytes. */
int KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Subtotal(const char* szSelector, char* szOut2);
int KORVA_VQD_Cancela_Desconto_Acrescimo_Subtotal(const char* szSelector, char* szOut2);
int _KORVA_VQD_Cancela_Desconto_Acrescimo_Subtotal(const char* szSelector, char* szOut2);
int KORVAQRTECFCancDescAcresSubtotal(const char* szSelector, char* szOut2);

int KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_SubtotalEX(const char* szSelector);
int KORVA_VQD_Cancela_Desconto_Acrescimo_SubtotalEX(const char* szSelector);
int _KORVA_VQD_Cancela_Desconto_Acrescimo_SubtotalEX(const char* szSelector);
int KORVAQRTECFCancDescAcresSubtotEX(const char* szSelector);

int KORVA_QRT_ECF_Cancela_Cupom_Fiscal_Nao_Fiscal(void);
int KORVA_VQD_Cancela_Cupom_Fiscal_Nao_Fiscal(void);
int _KORVA_VQD_Cancela_Cupom_Fiscal_Nao_Fiscal(void);
int KORVAQRTECFCancCupomFiscalNF(void);

/* szOut3: at least 14 bytes; szOut4: at least 14 bytes. */
int KORVA_QRT_ECF_Cancela_Item_Parcial(const char* szItem, const char* szQuantity, char* szOut3, char* szOut4);
int KORVA_VQD_Cancela_Item_Parcial(const char* szItem, const char* szQuantity, char* szOut3, char* szOut4);
int _KORVA_VQD_Cancela_Item_Parcial(const char* szItem, const char* szQuantity, char* szOut3, char* szOut4);
int KORVAQRTECFCancelaItemParcial(const char* szItem, const char* szQuantity, char* szOut3, char* szOut4);

int KORVA_QRT_ECF_Cancela_Item_ParcialEX(const char* szItem, const char* szQuantity);
int KORVA_VQD_Cancela_Item_ParcialEX(const char* szItem, const char* szQuantity);
int _KORVA_VQD_Cancela_Item_ParcialEX(const char* szItem, const char* szQuantity);
int KORVAQRTECFCancelaItemParcialEX(const char* szItem, const char* szQuantity);

/* ==== The newer command set: the MIL and MIT modes ==== */

int KORVA_QRT_ECF_Entrar_MIL(const char* szDate, const char* szTime, const char* szArg3, const char* szArg4);
int KORVA_VQD_Entrar_MIL(const char* szDate, const char* szTime, const char* szArg3, const char* szArg4);
int _KORVA_VQD_Entrar_MIL(const char* szDate, const char* szTime, const char* szArg3, const char* szArg4);

int KORVA_QRT_ECF_Sair_MIL(void);
int KORVA_VQD_Sair_MIL(void);
int _KORVA_VQD_Sair_MIL(void);

int KORVA_QRT_ECF_Sair_MIT(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6);
int KORVA_VQD_Sair_MIT(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6);
int _KORVA_VQD_Sair_MIT(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6);

#ifdef __cplusplus
}
#endif

#endif /* NORVANE_H */
