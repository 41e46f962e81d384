/** @file norvane.h
 * Norvane: the library of the Korva fiscal printers (ECF). One header, usable from C and C++.
 *
 * The functions are grouped as the printer's work is: the log and settings switches, the serial
 * port, the fiscal ticket, the non-fiscal documents, the fiscal reports, the queries, the memory
 * files and signatures, the configuration, the slip station and paper, the other devices, and
 * the newer command set. The names of a group of declarations are one function under several
 * names; the first carries the description. Start with the pages @ref error_model,
 * @ref threads_and_processes, @ref file_locations and @ref return_codes.
 *
 * Everything below the extern "C" line is made from the library's table of exported functions;
 * edit the table (frame/exports/export_table.def, export_docs.def), not this file. */
#ifndef NORVANE_H
#define NORVANE_H

#ifdef __cplusplus
extern "C" {
#endif

/** @page error_model Error model
 *
 * Every function returns an int: 0 when the operation completed and 1 when it did not. A few give
 * other values, named on each function: 28 when the printer kept answering busy (the X reading, the
 * Z reduction, the day opening and some queries), the link error code itself (the line-state query,
 * the configurations that add a table entry), 3 from the scanner port functions, or the nonzero
 * value of a failed begin step: before its operation, every call that talks to the printer reopens
 * the port in the open-and-close-per-command mode and, on the first call, finds the printer's
 * folders; a failure there is the call's result and nothing is sent.
 *
 * The cause of a failure stays in the library's status record until the next command or refused
 * argument overwrites it. It holds five values: the link result (0, or the link error of the last
 * exchange: no reply, NAK, bad checksum, busy, port closed), the parameter error (0, or error class
 * x 256 + argument number of the argument that stopped the call before anything was sent: class 1 a
 * missing argument, 2 a bad date, 3 a bad time, 6 a missing or empty text, 7 an argument out of
 * range or too long for its field, 8 a file name that names no file that can be read or created),
 * the printer's fiscal status word and printer status word (bit fields), and the printer's return
 * code. KORVA_Obter_Estado_Impressora and its relatives read these values back;
 * KORVA_Obter_Mensagem_Erro turns a return code into its message (the page Return codes lists
 * them). After a link error the three reply values are 0.
 *
 * A function that fails writes no partial file under its final name: files are written under a
 * temporary name and renamed into place only when complete. Output buffers are written within the
 * size given on each function; texts are single-byte Windows-1252 and zero-terminated. An input
 * text is never written to (const char*). An output marked holding a text must hold a terminated
 * text when it is handed in, because the call logs or extends it.
 *
 * The newer command set (QRT/ECF) functions return 1 in this build without sending anything and
 * record no status of their own.
 */

/** @page threads_and_processes Threads and processes
 *
 * One call at a time per process: every exported function takes one process-wide lock for the
 * length of the call, so calls made from several threads at once run one after another (a second
 * call waits, it does not fail). The library keeps the printer's state between calls (the open
 * port, the status record, the open document), so a program that drives one printer from several
 * threads must still order its calls itself.
 *
 * One run per output file: only one run at a time writes a given output file; a second run aimed at
 * the same file, from this process or another, never mixes its records into the first one's. Two
 * processes that drive two printers each get exactly what they would get alone: each run's working
 * files live in a folder of its own, removed on every exit. A serial port is used by one process at
 * a time.
 */

/** @page file_locations File locations
 *
 * Everything the library keeps lives under one root folder: $NORVANE_ROOT when it is set, else
 * ${XDG_DATA_HOME:-$HOME/.local/share}/norvane. Paths keep the printer's own form in arguments,
 * settings and logs: a leading \\ is the root, X:\\ is \<root\>/X/, every \\ is a folder separator,
 * and a name with no leading \\, no drive and no leading / is relative to the root. A path that
 * begins with / is a host path used as it is; nothing else leaves the root.
 *
 * Under the root: Norvane.xml, the settings (or, when it cannot be used, Registry/, one file per
 * settings key); CF/Korva/Norvane/DataFiles/, the data folder (the Path setting), with
 * LogEvent.txt, a Temp/ folder and one folder per printer named after its serial number (its own
 * Temp/ and the recovery marker process.txt); the library log kolog_NN.txt (NN the day of the
 * month) and temp.txt in the folder given to KORVA_Log; keys/ead_private.pem, the private key of
 * the EAD signatures (setting EadKeyFile), keys/ds_private.pem, the key of the DS-key block
 * (setting DsKeyFile), and keys/journal.mask, the journal's integrity mask, made on first use.
 * Keys, journals, logs and working files are readable by their owner only (0600 in 0700 folders);
 * without a key, signing fails with result 1 and a log line. Serial port COMn is \<root\>/dev/COMn
 * when that exists (for example a link to /dev/ttyUSB0), else /dev/ttyS(n-1).
 */

/** @name Log, settings switches and signatures
 */
/** @{ */

/** Verifies the EAD signature line at the end of a file against the library's public key.
 *
 * @param[in] iKind What is checked: 1, a file signed with an EAD line; any other value returns 1.
 * @param[in] szFile Path of the signed file (see File locations).
 * @return 0 when the file's EAD line is a valid signature of its content; 1 when it is not, the
 *     file cannot be read or iKind is not 1; the nonzero value of a failed begin step.
 * @par After a failure
 * Unchanged by the check itself; a failed begin step leaves its own cause. The call writes no log
 * line.
 */
int KORVA_Verificar_Assinatura_Digital(int iKind, const char* szFile);
/** Another name of KORVA_Verificar_Assinatura_Digital(), the same function. @copydetails KORVA_Verificar_Assinatura_Digital */
int KORVA_VerificarAssinaturaDigital(int iKind, const char* szFile);
/** Another name of KORVA_Verificar_Assinatura_Digital(), the same function. @copydetails KORVA_Verificar_Assinatura_Digital */
int KORVA_Verify_Digital_Signature(int iKind, const char* szFile);

/** Switches the library log on or off and chooses its folder.
 *
 * @param[in] szFolder Folder of the log, in the library's path form; \\CF\\ is put in front of a
 *     relative name and the folder is created; empty uses the data folder.
 * @param[in] iMode 0 off; 1 every call; 2 only the calls that return nonzero (the others' lines are
 *     dropped); 1000 or 2000 as 1 or 2 without the banner and the settings dump. The mode is saved
 *     in the Log setting (1000 and 2000 as 1 and 2).
 * @return 0 when the log is set up; 1 for a mode not in that list (the folder is prepared all the
 *     same and logging stays as it was).
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Log(const char* szFolder, int iMode);
/** Another name of KORVA_Log(), the same function. @copydetails KORVA_Log */
int KORVA_Sys_Log(const char* szFolder, int iMode);

/** Writes a line of the caller into the library log.
 *
 * @param[in] szLine The text of the line, written as it is after the time stamp; null writes an
 *     empty line.
 * @return 0 always; the log never makes a call fail (with logging off nothing is written).
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Log_Line(const char* szLine);
/** Another name of KORVA_Log_Line(), the same function. @copydetails KORVA_Log_Line */
int KORVA_LogLine(const char* szLine);

/** Switches the segmented detail-tape download (a cache file extended download by download) on or
 * off.
 *
 * @param[in] iOn 1 on, 0 off; saved in the settings.
 * @return 0 when the switch is stored; the nonzero value of a failed begin step.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Download_Segmentado_MFD(int iOn);
/** Another name of KORVA_Download_Segmentado_MFD(), the same function. @copydetails KORVA_Download_Segmentado_MFD */
int KORVA_MFD_Spread_Download(int iOn);

/** Switches the segmented detail-tape download on or off; the same as
 * KORVA_Download_Segmentado_MFD() under the name of the configuration group.
 *
 * @param[in] iOn 1 on, 0 off; saved in the settings.
 * @return 0 when the switch is stored; the nonzero value of a failed begin step.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Config_Download_Segmentado_MFD(int iOn);
/** Another name of KORVA_Config_Download_Segmentado_MFD(), the same function. @copydetails KORVA_Config_Download_Segmentado_MFD */
int KORVA_ConfigDownloadSegmentMFD(int iOn);
/** Another name of KORVA_Config_Download_Segmentado_MFD(), the same function. @copydetails KORVA_Config_Download_Segmentado_MFD */
int KORVA_Config_MFD_Spread_Download(int iOn);

/** Brings the segmented download's cache file up to the printer's counters, extending or rebuilding
 * it.
 *
 * @return 0 when the cache is current or the segmented download is off; 1 when a query or a file
 *     step fails; the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Ajusta_Binario_Segmentado(void);
/** Another name of KORVA_Config_Ajusta_Binario_Segmentado(), the same function. @copydetails KORVA_Config_Ajusta_Binario_Segmentado */
int KORVA_Config_Ajust_Spread_Binary(void);

/** Switches the automatic CAT52 files (the journal of issued documents that feeds them) on or off.
 *
 * @param[in] iOn 1 on, 0 off; saved in the CAT52 setting. A freshly loaded library starts with
 *     CAT52 on whatever the settings hold.
 * @return 0 always.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Config_Habilita_CAT52_Auto(int iOn);
/** Another name of KORVA_Config_Habilita_CAT52_Auto(), the same function. @copydetails KORVA_Config_Habilita_CAT52_Auto */
int KORVA_Config_Enable_CAT52_Auto(int iOn);

/** Switches the automatic files of Rio de Janeiro's SSER 16 resolution on or off.
 *
 * @param[in] iOn 1 on, 0 off; saved in the RJ_SSER_16 setting. A freshly loaded library starts with
 *     it off.
 * @return 0 always.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Config_Habilita_RJSSER16_Auto(int iOn);
/** Another name of KORVA_Config_Habilita_RJSSER16_Auto(), the same function. @copydetails KORVA_Config_Habilita_RJSSER16_Auto */
int KORVA_ConfigHabilitaRJSSER16Auto(int iOn);
/** Another name of KORVA_Config_Habilita_RJSSER16_Auto(), the same function. @copydetails KORVA_Config_Habilita_RJSSER16_Auto */
int KORVA_Config_Enable_RJSSER16_Auto(int iOn);

/** Switches the Cupom Mania message printed on fiscal tickets on or off.
 *
 * @param[in] iOn 1 on, 0 off; saved in the settings.
 * @return 0 always.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Config_Habilita_Mensagem_Cupom_Mania(int iOn);
/** Another name of KORVA_Config_Habilita_Mensagem_Cupom_Mania(), the same function. @copydetails KORVA_Config_Habilita_Mensagem_Cupom_Mania */
int KORVA_ConfigHabilitaMsgCpomMania(int iOn);
/** Another name of KORVA_Config_Habilita_Mensagem_Cupom_Mania(), the same function. @copydetails KORVA_Config_Habilita_Mensagem_Cupom_Mania */
int KORVA_Config_Enable_Cupom_Mania_Message(int iOn);

/** Switches the Minas Legal message printed on fiscal tickets on or off.
 *
 * @param[in] iOn 1 on, 0 off; saved in the settings.
 * @return 0 always.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Config_Habilita_Mensagem_Minas_Legal(int iOn);
/** Another name of KORVA_Config_Habilita_Mensagem_Minas_Legal(), the same function. @copydetails KORVA_Config_Habilita_Mensagem_Minas_Legal */
int KORVA_ConfigHabilitaMsgMinasLeg(int iOn);
/** Another name of KORVA_Config_Habilita_Mensagem_Minas_Legal(), the same function. @copydetails KORVA_Config_Habilita_Mensagem_Minas_Legal */
int KORVA_Config_Enable_Minas_Legal_Message(int iOn);

/** Switches the automatic PAF-ECF files (the journal of issued documents that feeds them) on or off.
 *
 * @param[in] iOn 1 on, 0 off; saved in the PAFECF setting. A freshly loaded library starts with it
 *     off.
 * @return 0 always.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Config_Habilita_PAFECF_Auto(int iOn);
/** Another name of KORVA_Config_Habilita_PAFECF_Auto(), the same function. @copydetails KORVA_Config_Habilita_PAFECF_Auto */
int KORVA_ConfigHabilitaPAFECFAuto(int iOn);
/** Another name of KORVA_Config_Habilita_PAFECF_Auto(), the same function. @copydetails KORVA_Config_Habilita_PAFECF_Auto */
int KORVA_Config_Enable_PAFECF_Auto(int iOn);

/** Switches the automatic Sintegra files (the journal of issued documents that feeds them) on or
 * off.
 *
 * @param[in] iOn 1 on, 0 off; saved in the SINTEGRA setting. A freshly loaded library starts with
 *     it off.
 * @return 0 always.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Config_Habilita_Sintegra_Auto(int iOn);
/** Another name of KORVA_Config_Habilita_Sintegra_Auto(), the same function. @copydetails KORVA_Config_Habilita_Sintegra_Auto */
int KORVA_ConfigHabilitaSintegraAuto(int iOn);
/** Another name of KORVA_Config_Habilita_Sintegra_Auto(), the same function. @copydetails KORVA_Config_Habilita_Sintegra_Auto */
int KORVA_Config_Enable_Sintegra_Auto(int iOn);

/** Switches the CMC7 emulation of the cheque reader on or off.
 *
 * @param[in] iOn 1 on, 0 off; saved in the EmulaCMC7 setting.
 * @return 0 always.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Config_Habilita_Emula_CMC7(int iOn);
/** Another name of KORVA_Config_Habilita_Emula_CMC7(), the same function. @copydetails KORVA_Config_Habilita_Emula_CMC7 */
int KORVAConfigHabilitaEmulaCMC7(int iOn);
/** Another name of KORVA_Config_Habilita_Emula_CMC7(), the same function. @copydetails KORVA_Config_Habilita_Emula_CMC7 */
int KORVA_Config_Enable_Emul_CMC7(int iOn);

/** Switches the library log on or off in a folder taken as it is (no preparation, nothing saved).
 *
 * @param[in] szFolder Folder of the log, ending with a backslash; used as given.
 * @param[in] iMode 0, 1, 2, 1000 or 2000 as for KORVA_Log(); kept for this run only.
 * @return 0 when the log is set up; 1 for a mode not in that list.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_OCX_Log(const char* szFolder, int iMode);

/** Keeps the caller's window handle, repainted on request by KORVA_Sys_Atualizar_Janela().
 *
 * @param[in] hWindow The window handle; kept and never dereferenced (a repaint does nothing on
 *     Linux).
 * @return 0 always.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Sys_Informar_Handle_Janela(void* hWindow);
/** Another name of KORVA_Sys_Informar_Handle_Janela(), the same function. @copydetails KORVA_Sys_Informar_Handle_Janela */
int KORVA_Informar_Handle_Janela(void* hWindow);
/** Another name of KORVA_Sys_Informar_Handle_Janela(), the same function. @copydetails KORVA_Sys_Informar_Handle_Janela */
int KORVA_Set_Window_Handle(void* hWindow);

/** Repaints the window given to KORVA_Sys_Informar_Handle_Janela(); nothing on Linux.
 *
 * @return 0 always.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Sys_Atualizar_Janela(void);
/** Another name of KORVA_Sys_Atualizar_Janela(), the same function. @copydetails KORVA_Sys_Atualizar_Janela */
int KORVA_Atualizar_Janela(void);
/** Another name of KORVA_Sys_Atualizar_Janela(), the same function. @copydetails KORVA_Sys_Atualizar_Janela */
int KORVA_Redraw_Window(void);

/** Waits until a file exists, up to a time limit.
 *
 * @param[in] szFile Path of the file waited for; null is refused (parameter error 257).
 * @param[in] iLimitSeconds Time limit in whole seconds; 0 or less returns 1 at once.
 * @param[in] bUnused Not used; any value.
 * @param[in] bNoWait 1 returns 0 at once without looking at the file; 0 waits.
 * @return 0 when the file exists (or bNoWait is 1); 1 when the limit passed first or szFile is
 *     null.
 * @par After a failure
 * The parameter error 257 for a null szFile; otherwise unchanged.
 */
int KORVA_Sys_Aguardar_Arquivo(const char* szFile, int iLimitSeconds, int bUnused, int bNoWait);
/** Another name of KORVA_Sys_Aguardar_Arquivo(), the same function. @copydetails KORVA_Sys_Aguardar_Arquivo */
int KORVA_Aguardar_Arquivo(const char* szFile, int iLimitSeconds, int bUnused, int bNoWait);
/** Another name of KORVA_Sys_Aguardar_Arquivo(), the same function. @copydetails KORVA_Sys_Aguardar_Arquivo */
int KORVA_Wait_File(const char* szFile, int iLimitSeconds, int bUnused, int bNoWait);

/** Kept for callers that block keyboard and mouse input during a call; does nothing on Linux.
 *
 * @param[in] bBlock Any value; logged as T or F.
 * @return 0 always.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Sys_Bloquear_Entradas(int bBlock);
/** Another name of KORVA_Sys_Bloquear_Entradas(), the same function. @copydetails KORVA_Sys_Bloquear_Entradas */
int KORVA_Bloquear_Entradas(int bBlock);
/** Another name of KORVA_Sys_Bloquear_Entradas(), the same function. @copydetails KORVA_Sys_Bloquear_Entradas */
int KORVA_Block_Input(int bBlock);

/** Sends one command line of a command file to the printer, its data fields as text.
 *
 * @param[in] szLine The command line: the command code, its extension word and its fields separated
 *     by |; a comment line sends nothing.
 * @return 0 when the printer carried out the command (or for a comment line); 1 when it did not or
 *     the line has no separator (link result 14).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Send_From_File(const char* szLine);

/** Sends one command line of a command file and appends the printer's reply to a text.
 *
 * @param[in] szLine The command line: code, extension word and fields separated by |; its text is
 *     translated to the printer's code page before it is sent.
 * @param[out] szReply In and out: a text to which the reply's fields are appended, in Windows-1252.
 * @return 0 when the printer carried out the command; 1 when it did not.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * szReply: at least 8192 bytes, holding a text (the reply is appended to it).
 */
int KORVA_Send_From_FileEX(const char* szLine, char* szReply);

/** Sends one command line of a command file, its data fields written as hexadecimal digits that are
 * sent as bytes.
 *
 * @param[in] szLine The command line: code, extension word and fields separated by |, the fields in
 *     hexadecimal digits.
 * @return 0 when the printer carried out the command (or for a comment line); 1 when it did not.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Send_From_File_Bin(const char* szLine);

/** Sends one command line as it is and gives back the whole status and the reply.
 *
 * @param[in] szLine The command line: code, extension word and fields separated by |; sent without
 *     code-page translation.
 * @param[out] szStatus Output: 20 hexadecimal digits, five groups of four: parameter error, link
 *     result, printer status word, fiscal status word, return code (the last three 0000 after a
 *     link failure).
 * @param[out] szReply In and out: a text to which the reply's fields are appended, translated to
 *     Windows-1252.
 * @return 0 when the printer carried out the command; 1 when it did not.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * szStatus: at least 21 bytes; szReply: at least 8192 bytes, holding a text (the reply is appended
 * to it).
 */
int KORVA_Send_From_FileEXX(const char* szLine, char* szStatus, char* szReply);
/** Another name of KORVA_Send_From_FileEXX(), the same function. @copydetails KORVA_Send_From_FileEXX */
int CKORVA_Send_From_FileEXX(const char* szLine, char* szStatus, char* szReply);

/** @} */

/** @name Serial port
 */
/** @{ */

/** Switches to the open-and-close-per-command mode: every later call opens the port before its
 * command and closes it after.
 *
 * @param[in] iSpeed Speed in bits per second (for example 9600, 115200).
 * @param[in] iPort Port number n of COMn (see File locations); only the low 16 bits count, and -1
 *     (65535) detects the printer's port and speed.
 * @return 0 when the printer answered once on that port (the port is closed again and the mode
 *     stays on); 1 when it did not (the mode is switched off).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Serial_Abrir_Fechar_Porta_CMD(int iSpeed, int iPort);
/** Another name of KORVA_Serial_Abrir_Fechar_Porta_CMD(), the same function. @copydetails KORVA_Serial_Abrir_Fechar_Porta_CMD */
int KORVA_Open_Close_Serial_Port_CMD(int iSpeed, int iPort);
/** Another name of KORVA_Serial_Abrir_Fechar_Porta_CMD(), the same function. @copydetails KORVA_Serial_Abrir_Fechar_Porta_CMD */
int KORVA_Serial_AbrirFecharPortaCMD(int iSpeed, int iPort);

/** Opens the printer's serial port and checks that the printer answers.
 *
 * @param[in] iSpeed Speed in bits per second (for example 9600, 115200); 8 data bits, no parity, 1
 *     stop bit.
 * @param[in] iPort Port number n of COMn (see File locations); only the low 16 bits count. With the
 *     PortAuto setting on, the port is detected first and this one is used only when detection
 *     fails.
 * @return 0 when the port is open and the printer answered; 1 when not.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Serial_Abrir_Porta(int iSpeed, int iPort);
/** Another name of KORVA_Serial_Abrir_Porta(), the same function. @copydetails KORVA_Serial_Abrir_Porta */
int KORVA_Abrir_Porta_Serial(int iSpeed, int iPort);
/** Another name of KORVA_Serial_Abrir_Porta(), the same function. @copydetails KORVA_Serial_Abrir_Porta */
int KORVA_Open_Serial_Port(int iSpeed, int iPort);

/** Detects the port and speed the printer answers on, opens it and reports what it found.
 *
 * @param[out] szSpeed Output: the speed found, in bits per second, as digits.
 * @param[out] szPort Output: the port number found, as digits.
 * @return 0 when a printer was found and the port is open; 1 when not.
 * @par After a failure
 * The link result of the last attempt; a null buffer is refused with the parameter error of its
 * argument (1 or 2).
 * @par Buffers
 * szSpeed, szPort: at least 8 bytes each.
 */
int KORVA_Serial_Abrir_PortaAD(char* szSpeed, char* szPort);
/** Another name of KORVA_Serial_Abrir_PortaAD(), the same function. @copydetails KORVA_Serial_Abrir_PortaAD */
int KORVA_Abrir_Porta_SerialAD(char* szSpeed, char* szPort);
/** Another name of KORVA_Serial_Abrir_PortaAD(), the same function. @copydetails KORVA_Serial_Abrir_PortaAD */
int KORVA_Open_Serial_PortAD(char* szSpeed, char* szPort);

/** Detects the printer's port and speed with the quick search, opens it and reports what it found.
 *
 * @param[out] szSpeed Output: the speed found, in bits per second, as digits.
 * @param[out] szPort Output: the port number found, as digits.
 * @return 0 when a printer was found and the port is open; 1 when not.
 * @par After a failure
 * The link result of the last attempt; a null buffer is refused with the parameter error of its
 * argument (1 or 2).
 * @par Buffers
 * szSpeed, szPort: at least 8 bytes each.
 */
int KORVA_Serial_Abrir_PortaADEX(char* szSpeed, char* szPort);
/** Another name of KORVA_Serial_Abrir_PortaADEX(), the same function. @copydetails KORVA_Serial_Abrir_PortaADEX */
int KORVA_Abrir_Porta_SerialADEX(char* szSpeed, char* szPort);
/** Another name of KORVA_Serial_Abrir_PortaADEX(), the same function. @copydetails KORVA_Serial_Abrir_PortaADEX */
int KORVA_Open_Serial_PortADEX(char* szSpeed, char* szPort);

/** Detects the printer's port and speed and connects to it.
 *
 * @return 0 when a printer was found and the port is open; 1 when not.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Serial_Abrir_PortaEx(void);
/** Another name of KORVA_Serial_Abrir_PortaEx(), the same function. @copydetails KORVA_Serial_Abrir_PortaEx */
int KORVA_Abrir_Porta_SerialEx(void);
/** Another name of KORVA_Serial_Abrir_PortaEx(), the same function. @copydetails KORVA_Serial_Abrir_PortaEx */
int KORVA_Open_Serial_PortEx(void);

/** Detects the printer's port and speed and connects to it; the same as KORVA_Serial_Abrir_PortaEx()
 * under its own logged name.
 *
 * @return 0 when a printer was found and the port is open; 1 when not.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Serial_Abrir_PortaEX(void);
/** Another name of KORVA_Serial_Abrir_PortaEX(), the same function. @copydetails KORVA_Serial_Abrir_PortaEX */
int KORVA_Open_Serial_PortEX(void);

/** Closes the printer's serial port; the open-and-close-per-command mode stays as it was.
 *
 * @return 0 when the port is closed; 1 when closing failed.
 * @par After a failure
 * The outcome of the close in the link result.
 */
int KORVA_Serial_Fechar_Porta(void);
/** Another name of KORVA_Serial_Fechar_Porta(), the same function. @copydetails KORVA_Serial_Fechar_Porta */
int KORVA_Close_Serial_Port(void);
/** Another name of KORVA_Serial_Fechar_Porta(), the same function. @copydetails KORVA_Serial_Fechar_Porta */
int KORVA_Fechar_Porta_Serial(void);

/** Reads the serial line's signals to see whether the printer is connected and on.
 *
 * @return 0 when the printer's line signals are present; otherwise the link error code itself: 8
 *     (port not open), 25 or 26 (a line signal missing).
 * @par After a failure
 * The link result of the check.
 */
int KORVA_Serial_Obter_Estado_Com(void);
/** Another name of KORVA_Serial_Obter_Estado_Com(), the same function. @copydetails KORVA_Serial_Obter_Estado_Com */
int KORVA_Get_Comm_Status(void);
/** Another name of KORVA_Serial_Obter_Estado_Com(), the same function. @copydetails KORVA_Serial_Obter_Estado_Com */
int KORVA_Obter_Status_Comunicacao(void);

/** Sets the link's simplified configuration.
 *
 * @param[in] iMode The configuration byte; only the low 8 bits count.
 * @return 0 always.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Serial_Config_Simplificada(int iMode);

/** Sets how long the link keeps waiting while the printer answers busy, and switches on the status
 * corrections of the state queries and fiscal reports (a busy printer gives 28).
 *
 * @param[in] iEnable 1 on with the four limits, 0 off (limits 0); any other value changes nothing.
 * @param[in] iLimit1 First busy-frame limit (count of busy replies accepted).
 * @param[in] iLimit2 Second busy-frame limit.
 * @param[in] iLimit3 Third busy-frame limit.
 * @param[in] iLimit4 Fourth busy-frame limit.
 * @return 0 always; kept for this run only.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Serial_Configura_Comm_Timeout(int iEnable, int iLimit1, int iLimit2, int iLimit3, int iLimit4);
/** Another name of KORVA_Serial_Configura_Comm_Timeout(), the same function. @copydetails KORVA_Serial_Configura_Comm_Timeout */
int KORVA_Set_Comm_Timeout(int iEnable, int iLimit1, int iLimit2, int iLimit3, int iLimit4);

/** Chooses the paper-control variants of the credit and debit voucher commands.
 *
 * @param[in] iMode 1 on (the value at load), 0 off; any other value changes nothing; kept for this
 *     run only.
 * @return 0 always.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Controle_Papel(int iMode);
/** Another name of KORVA_Controle_Papel(), the same function. @copydetails KORVA_Controle_Papel */
int KORVA_Paper_Control(int iMode);

/** @} */

/** @name Fiscal ticket
 */
/** @{ */

/** Opens a fiscal ticket (cupom fiscal), with the consumer's data first when a consumer mode is
 * given.
 *
 * @param[in] szConsumerId Consumer's CPF or CNPJ, up to 20 characters; used only with a consumer
 *     mode.
 * @param[in] szConsumerName Consumer's name, up to 30 characters.
 * @param[in] szAddress1 Consumer's address, first line, up to 40 characters.
 * @param[in] szAddress2 Consumer's address, second line, up to 39 characters.
 * @param[in] iConsumerMode 0 no consumer data; 1, 2 or 3 sends the consumer data first, as
 *     KORVA_Fiscal_Dados_Consumidor() does.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Abrir_Cupom(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
/** Another name of KORVA_Fiscal_Abrir_Cupom(), the same function. @copydetails KORVA_Fiscal_Abrir_Cupom */
int KORVA_Abrir_Cupom_Fiscal(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
/** Another name of KORVA_Fiscal_Abrir_Cupom(), the same function. @copydetails KORVA_Fiscal_Abrir_Cupom */
int KORVA_Open_Fiscal_Ticket(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);

/** Sends the consumer's identification, name and address for the open fiscal ticket.
 *
 * @param[in] szConsumerId Consumer's CPF or CNPJ, up to 20 characters; null is refused (257).
 * @param[in] szConsumerName Consumer's name, up to 30 characters; null is refused.
 * @param[in] szAddress1 Consumer's address, first line, up to 40 characters; null is refused.
 * @param[in] szAddress2 Consumer's address, second line, up to 39 characters; null is refused.
 * @param[in] iConsumerMode Which consumer block the printer prints: 1, 2 or 3 (the printer's
 *     consumer-data variants); any other value returns 1.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a consumer mode outside 1 to
 * 3 leaves the record as it was.
 */
int KORVA_Fiscal_Dados_Consumidor(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
/** Another name of KORVA_Fiscal_Dados_Consumidor(), the same function. @copydetails KORVA_Fiscal_Dados_Consumidor */
int KORVA_Enviar_Dados_Usuario(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
/** Another name of KORVA_Fiscal_Dados_Consumidor(), the same function. @copydetails KORVA_Fiscal_Dados_Consumidor */
int KORVA_Fiscal_Dados_Usuario(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
/** Another name of KORVA_Fiscal_Dados_Consumidor(), the same function. @copydetails KORVA_Fiscal_Dados_Consumidor */
int KORVA_Send_Customer_Data(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);

/** Sells an item on the open fiscal ticket.
 *
 * @param[in] szCode Item code, up to 20 characters; only letters and digits are kept.
 * @param[in] szDescription Description, up to 255 characters; control characters are removed.
 * @param[in] szQuantity Quantity as digits only, up to 7 ("1500" with 3 decimals is 1,500); sent
 *     rescaled to the printer's quantity decimals.
 * @param[in] iQuantityDecimals Decimal places of szQuantity.
 * @param[in] szUnit Unit, up to 3 characters, blanks removed; empty is "UN".
 * @param[in] szUnitPrice Unit price as digits only, up to 8 ("199" with 2 decimals is 1,99); sent
 *     rescaled to the printer's price decimals.
 * @param[in] iPriceDecimals Decimal places of szUnitPrice.
 * @param[in] szTaxCode Tax: the printer's two-character code ("T01"-style codes as "01"), F, I or N
 *     (FS, IS, NS for services), or a rate in hundredths of a percent as four digits ("1800" is
 *     18\%), looked up in the printer's tax table.
 * @param[in] iItemMode 1 for the printer's first sale variant; any other value the second.
 * @return 0 when the printer carried out the command; 1 when it did not; 28 when the printer stayed
 *     busy while the library read its decimal places (asked once per run); the nonzero value of a
 *     failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a missing code, description,
 * unit or tax code gives class 1, an empty quantity or price class 6.
 */
int KORVA_Fiscal_Vender_Item(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode);
/** Another name of KORVA_Fiscal_Vender_Item(), the same function. @copydetails KORVA_Fiscal_Vender_Item */
int KORVA_Sell_Item(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode);
/** Another name of KORVA_Fiscal_Vender_Item(), the same function. @copydetails KORVA_Fiscal_Vender_Item */
int KORVA_Vender_Item(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode);

/** Sells an item with its decimal places, rounding and last-item flag sent to the printer as given.
 *
 * @param[in] szCode Item code, sent as given.
 * @param[in] szDescription Description, up to 255 characters.
 * @param[in] szQuantity Quantity as digits only, sent as given.
 * @param[in] iQuantityDecimals Decimal places of szQuantity, one digit (0 to 9).
 * @param[in] szUnit Unit, up to 3 characters, blanks removed; empty is "UN".
 * @param[in] szUnitPrice Unit price as digits only, sent as given.
 * @param[in] iPriceDecimals Decimal places of szUnitPrice, one digit (0 to 9).
 * @param[in] szTaxCode Tax code as for KORVA_Fiscal_Vender_Item().
 * @param[in] iItemMode 1 for the printer's first sale variant; any other value the second.
 * @param[in] iRoundingMode 2 rounds the item's total; any other value truncates it.
 * @param[in] iLastFlag 2 marks the last item; other values do not. On the printer family that lacks
 *     this command the sale goes through KORVA_Fiscal_Vender_ItemEX() with the end mark when this
 *     is not 0.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Vender_Item_AD(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode, int iRoundingMode, int iLastFlag);
/** Another name of KORVA_Fiscal_Vender_Item_AD(), the same function. @copydetails KORVA_Fiscal_Vender_Item_AD */
int KORVA_Sell_Item_AD(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode, int iRoundingMode, int iLastFlag);

/** Sells an item, optionally marking the end of its description.
 *
 * @param[in] szCode Item code, as for KORVA_Fiscal_Vender_Item().
 * @param[in] szDescription Description; with bEndMark it is cut to 232 characters and ended with
 *     the byte 0x7F.
 * @param[in] szQuantity Quantity as digits only (see KORVA_Fiscal_Vender_Item()).
 * @param[in] iQuantityDecimals Decimal places of szQuantity.
 * @param[in] szUnit Unit, up to 3 characters; empty is "UN".
 * @param[in] szUnitPrice Unit price as digits only.
 * @param[in] iPriceDecimals Decimal places of szUnitPrice.
 * @param[in] szTaxCode Tax code as for KORVA_Fiscal_Vender_Item().
 * @param[in] iItemMode 1 for the printer's first sale variant; any other value the second.
 * @param[in] bEndMark Nonzero appends the end mark 0x7F to the description.
 * @return 0 when the printer carried out the command; 1 when it did not; 28 when the printer stayed
 *     busy while the library read its decimal places (asked once per run); the nonzero value of a
 *     failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Vender_ItemEX(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode, int bEndMark);
/** Another name of KORVA_Fiscal_Vender_ItemEX(), the same function. @copydetails KORVA_Fiscal_Vender_ItemEX */
int KORVA_Sell_ItemEX(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode, int bEndMark);
/** Another name of KORVA_Fiscal_Vender_ItemEX(), the same function. @copydetails KORVA_Fiscal_Vender_ItemEX */
int KORVA_Vender_ItemEX(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode, int bEndMark);

/** Reads the subtotal of the open fiscal ticket.
 *
 * @param[out] szSubTotal Output: the subtotal in cents, digits only (up to 13).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; with no ticket open the
 * return code is 0102.
 * @par Buffers
 * szSubTotal: at least 14 bytes.
 */
int KORVA_Fiscal_Obter_SubTotal(char* szSubTotal);
/** Another name of KORVA_Fiscal_Obter_SubTotal(), the same function. @copydetails KORVA_Fiscal_Obter_SubTotal */
int KORVA_Fiscal_Ticket_SubTotal(char* szSubTotal);
/** Another name of KORVA_Fiscal_Obter_SubTotal(), the same function. @copydetails KORVA_Fiscal_Obter_SubTotal */
int KORVA_SubTotal_Cupom_Fiscal(char* szSubTotal);

/** Registers a payment on the totalled fiscal ticket.
 *
 * @param[in] szPaymentForm Payment form: its two-digit code in the printer's table ("01"), or its
 *     name as programmed (up to 15 characters); an unknown name sends the code 21.
 * @param[in] szAmount Amount as digits only, without separators; its decimal places are the next
 *     argument ("150" with 2 decimals is 1,50); sent rescaled to 2 decimal places.
 * @param[in] iAmountDecimals Decimal places of the amount text ("150" with 2 is 1,50).
 * @param[in] szLine1 First additional text line printed with the payment (may be empty).
 * @param[in] szLine2 Second additional text line (may be empty).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Pagamento(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szLine1, const char* szLine2);
/** Another name of KORVA_Fiscal_Pagamento(), the same function. @copydetails KORVA_Fiscal_Pagamento */
int KORVA_Payment_Process(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szLine1, const char* szLine2);
/** Another name of KORVA_Fiscal_Pagamento(), the same function. @copydetails KORVA_Fiscal_Pagamento */
int KORVA_Processo_Pagamento(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szLine1, const char* szLine2);

/** Gives a discount or surcharge on the last item sold.
 *
 * @param[in] szAmount Amount or percentage as digits only; a percentage is in the same form ("1000"
 *     with 2 decimals is 10,00\%); sent rescaled to 2 decimal places.
 * @param[in] iAmountDecimals Decimal places of the amount text ("150" with 2 is 1,50).
 * @param[in] bDiscount Nonzero for a discount (desconto), 0 for a surcharge (acrescimo).
 * @param[in] bPercentage Nonzero when the amount is a percentage, 0 when it is a value.
 * @return 0 when the printer carried out the command; 1 when it did not; 28 when the printer stayed
 *     busy while the library read its decimal places (asked once per run); the nonzero value of a
 *     failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; an empty amount gives 1537
 * (class 6).
 */
int KORVA_Fiscal_Desconto_Acrescimo_Item(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_Fiscal_Desconto_Acrescimo_Item(), the same function. @copydetails KORVA_Fiscal_Desconto_Acrescimo_Item */
int KORVA_Desconto_Acrescimo_Item(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_Fiscal_Desconto_Acrescimo_Item(), the same function. @copydetails KORVA_Fiscal_Desconto_Acrescimo_Item */
int KORVA_FiscalDescAcreItem(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_Fiscal_Desconto_Acrescimo_Item(), the same function. @copydetails KORVA_Fiscal_Desconto_Acrescimo_Item */
int KORVA_Item_Discount_Increase(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);

/** Gives a discount or surcharge on a given item.
 *
 * @param[in] szItem Item number of the open ticket as digits ("001"), as printed on it.
 * @param[in] szAmount Amount or percentage as digits only; a percentage is in the same form ("1000"
 *     with 2 decimals is 10,00\%); sent rescaled to 2 decimal places; a percentage is always read
 *     with 2 decimals.
 * @param[in] iAmountDecimals Decimal places of the amount text ("150" with 2 is 1,50) (values
 *     only).
 * @param[in] bDiscount Nonzero for a discount (desconto), 0 for a surcharge (acrescimo).
 * @param[in] bPercentage Nonzero when the amount is a percentage, 0 when it is a value.
 * @return 0 when the printer carried out the command; 1 when it did not; 28 when the printer stayed
 *     busy while the library read its decimal places (asked once per run); the nonzero value of a
 *     failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; an empty item or amount gives
 * class 6.
 */
int KORVA_Fiscal_Desconto_Acrescimo_ItemEX(const char* szItem, const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_Fiscal_Desconto_Acrescimo_ItemEX(), the same function. @copydetails KORVA_Fiscal_Desconto_Acrescimo_ItemEX */
int KORVA_FiscalDescAcreItemEX(const char* szItem, const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_Fiscal_Desconto_Acrescimo_ItemEX(), the same function. @copydetails KORVA_Fiscal_Desconto_Acrescimo_ItemEX */
int KORVA_Item_Discount_IncreaseEX(const char* szItem, const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);

/** Gives a discount or surcharge on the ticket's subtotal.
 *
 * @param[in] szAmount Amount or percentage as digits only; a percentage is in the same form ("1000"
 *     with 2 decimals is 10,00\%); sent rescaled to 2 decimal places.
 * @param[in] iAmountDecimals Decimal places of the amount text ("150" with 2 is 1,50).
 * @param[in] bDiscount Nonzero for a discount (desconto), 0 for a surcharge (acrescimo).
 * @param[in] bPercentage Nonzero when the amount is a percentage, 0 when it is a value.
 * @return 0 when the printer carried out the command; 1 when it did not; 28 when the printer stayed
 *     busy while the library read its decimal places (asked once per run); the nonzero value of a
 *     failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; an empty amount gives 1537
 * (class 6).
 */
int KORVA_Fiscal_Desconto_Acrescimo_Subtotal(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_Fiscal_Desconto_Acrescimo_Subtotal(), the same function. @copydetails KORVA_Fiscal_Desconto_Acrescimo_Subtotal */
int KORVA_Desconto_Acrescimo_Subtotal(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_Fiscal_Desconto_Acrescimo_Subtotal(), the same function. @copydetails KORVA_Fiscal_Desconto_Acrescimo_Subtotal */
int KORVA_FiscalDescAcreSubtot(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_Fiscal_Desconto_Acrescimo_Subtotal(), the same function. @copydetails KORVA_Fiscal_Desconto_Acrescimo_Subtotal */
int KORVA_Ticket_Discount_Increase(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);

/** Cancels the open fiscal ticket, or the last one when none is open.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Cancelar_Cupom(void);
/** Another name of KORVA_Fiscal_Cancelar_Cupom(), the same function. @copydetails KORVA_Fiscal_Cancelar_Cupom */
int KORVA_Cancelar_Cupom(void);
/** Another name of KORVA_Fiscal_Cancelar_Cupom(), the same function. @copydetails KORVA_Fiscal_Cancelar_Cupom */
int KORVA_Void_Ticket(void);

/** Cancels the open or the last fiscal ticket, first checking which document is open or was issued
 * last.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; when the last document is not
 * a fiscal ticket the return code is the printer's refusal.
 */
int KORVA_Fiscal_Cancelar_CupomEX(void);
/** Another name of KORVA_Fiscal_Cancelar_CupomEX(), the same function. @copydetails KORVA_Fiscal_Cancelar_CupomEX */
int KORVA_Cancelar_CupomEX(void);
/** Another name of KORVA_Fiscal_Cancelar_CupomEX(), the same function. @copydetails KORVA_Fiscal_Cancelar_CupomEX */
int KORVA_Void_TicketEX(void);

/** Cancels an item of the open fiscal ticket.
 *
 * @param[in] szItem Item number of the open ticket as digits ("001"), as printed on it; null is
 *     refused (257).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Cancelar_Item(const char* szItem);
/** Another name of KORVA_Fiscal_Cancelar_Item(), the same function. @copydetails KORVA_Fiscal_Cancelar_Item */
int KORVA_Cancelar_Item(const char* szItem);
/** Another name of KORVA_Fiscal_Cancelar_Item(), the same function. @copydetails KORVA_Fiscal_Cancelar_Item */
int KORVA_Void_Item(const char* szItem);

/** Cancels the last item sold on the open fiscal ticket.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Cancelar_Ultimo_Item(void);
/** Another name of KORVA_Fiscal_Cancelar_Ultimo_Item(), the same function. @copydetails KORVA_Fiscal_Cancelar_Ultimo_Item */
int KORVA_Cancelar_Ultimo_Item(void);
/** Another name of KORVA_Fiscal_Cancelar_Ultimo_Item(), the same function. @copydetails KORVA_Fiscal_Cancelar_Ultimo_Item */
int KORVA_FiscalCancUltimoItem(void);
/** Another name of KORVA_Fiscal_Cancelar_Ultimo_Item(), the same function. @copydetails KORVA_Fiscal_Cancelar_Ultimo_Item */
int KORVA_Void_Last_Item(void);

/** Cancels the discount or the surcharge of the last item sold.
 *
 * @param[in] bDiscount Nonzero cancels the discount, 0 the surcharge.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item(int bDiscount);
/** Another name of KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item(), the same function. @copydetails KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item */
int KORVA_Cancelar_Desconto_Acrescimo_Item(int bDiscount);
/** Another name of KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item(), the same function. @copydetails KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item */
int KORVA_FiscalCancDescAcreItem(int bDiscount);
/** Another name of KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item(), the same function. @copydetails KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item */
int KORVA_Void_Item_Discount_Increase(int bDiscount);

/** Cancels the discount or the surcharge of a given item.
 *
 * @param[in] szItem Item number of the open ticket as digits ("001"), as printed on it; empty is
 *     the last item.
 * @param[in] bDiscount Nonzero cancels the discount, 0 the surcharge.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(const char* szItem, int bDiscount);
/** Another name of KORVA_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(), the same function. @copydetails KORVA_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX */
int KORVA_FiscalCancDescAcreItemEX(const char* szItem, int bDiscount);
/** Another name of KORVA_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(), the same function. @copydetails KORVA_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX */
int KORVA_Void_Item_Discount_IncreaseEX(const char* szItem, int bDiscount);

/** Cancels the discount or the surcharge given on the ticket's subtotal.
 *
 * @param[in] bDiscount Nonzero cancels the discount, 0 the surcharge.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(int bDiscount);
/** Another name of KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(), the same function. @copydetails KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal */
int KORVA_Cancelar_Acrescimo_Desconto_Subtotal(int bDiscount);
/** Another name of KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(), the same function. @copydetails KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal */
int KORVA_FiscalCancAcreDescSubtot(int bDiscount);
/** Another name of KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(), the same function. @copydetails KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal */
int KORVA_Void_Ticket_Discount_Increase(int bDiscount);

/** Cancels part of an item's quantity.
 *
 * @param[in] szItem Item number of the open ticket as digits ("001"), as printed on it; null is
 *     refused (257).
 * @param[in] szQuantity Quantity to cancel as digits only; sent rescaled to the printer's quantity
 *     decimals; empty is refused (class 6).
 * @param[in] iQuantityDecimals Decimal places of szQuantity.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Cancelar_Item_Parcial(const char* szItem, const char* szQuantity, int iQuantityDecimals);
/** Another name of KORVA_Fiscal_Cancelar_Item_Parcial(), the same function. @copydetails KORVA_Fiscal_Cancelar_Item_Parcial */
int KORVA_Cancelar_Item_Parcialmente(const char* szItem, const char* szQuantity, int iQuantityDecimals);
/** Another name of KORVA_Fiscal_Cancelar_Item_Parcial(), the same function. @copydetails KORVA_Fiscal_Cancelar_Item_Parcial */
int KORVA_FiscalCancItemParcial(const char* szItem, const char* szQuantity, int iQuantityDecimals);
/** Another name of KORVA_Fiscal_Cancelar_Item_Parcial(), the same function. @copydetails KORVA_Fiscal_Cancelar_Item_Parcial */
int KORVA_Void_Item_Partial(const char* szItem, const char* szQuantity, int iQuantityDecimals);

/** Prints up to eight message lines at the foot of the fiscal ticket (after the payment, before the
 * close).
 *
 * @param[in] szLine1 First line of the message (may be empty); a line set up with
 *     KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem() prints as a bar code.
 * @param[in] szLine2 Second line (may be empty).
 * @param[in] szLine3 Third line (may be empty).
 * @param[in] szLine4 Fourth line (may be empty).
 * @param[in] szLine5 Fifth line (may be empty).
 * @param[in] szLine6 Sixth line (may be empty).
 * @param[in] szLine7 Seventh line (may be empty).
 * @param[in] szLine8 Eighth line (may be empty).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Imprimir_Mensagem(const char* szLine1, const char* szLine2, const char* szLine3, const char* szLine4, const char* szLine5, const char* szLine6, const char* szLine7, const char* szLine8);
/** Another name of KORVA_Fiscal_Imprimir_Mensagem(), the same function. @copydetails KORVA_Fiscal_Imprimir_Mensagem */
int KORVA_Imprimir_Mensagem_Venda(const char* szLine1, const char* szLine2, const char* szLine3, const char* szLine4, const char* szLine5, const char* szLine6, const char* szLine7, const char* szLine8);
/** Another name of KORVA_Fiscal_Imprimir_Mensagem(), the same function. @copydetails KORVA_Fiscal_Imprimir_Mensagem */
int KORVA_Print_Sale_Message(const char* szLine1, const char* szLine2, const char* szLine3, const char* szLine4, const char* szLine5, const char* szLine6, const char* szLine7, const char* szLine8);

/** Prints a message text at the foot of the fiscal ticket, split into lines at its line breaks and
 * at the printer's width.
 *
 * @param[in] szMessage The message; CR LF or LF breaks a line, and a line longer than the printer's
 *     56 columns goes on the next; at most eight lines.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Imprimir_MensagemEX(const char* szMessage);
/** Another name of KORVA_Fiscal_Imprimir_MensagemEX(), the same function. @copydetails KORVA_Fiscal_Imprimir_MensagemEX */
int KORVA_Print_Sale_MessageEX(const char* szMessage);

/** Makes one line of the next ticket message print as a bar code.
 *
 * @param[in] iLine Message line 1 to 8.
 * @param[in] iSymbology Bar-code symbology, as the printer's bar-code command numbers them.
 * @param[in] iParam1 First parameter of the bar code (height or width, by symbology).
 * @param[in] iParam2 Second parameter of the bar code.
 * @param[in] iParam3 Third parameter of the bar code.
 * @param[in] iParam4 Fourth parameter of the bar code.
 * @return 0 when the line is set up (it lasts until the next message is printed); 1 for a line
 *     outside 1 to 8.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem(int iLine, int iSymbology, int iParam1, int iParam2, int iParam3, int iParam4);
/** Another name of KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem(), the same function. @copydetails KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem */
int KORVA_Configurar_Codigo_Barras_Mensagem_Venda(int iLine, int iSymbology, int iParam1, int iParam2, int iParam3, int iParam4);
/** Another name of KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem(), the same function. @copydetails KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem */
int KORVA_FiscalConfigCodBarMensagem(int iLine, int iSymbology, int iParam1, int iParam2, int iParam3, int iParam4);
/** Another name of KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem(), the same function. @copydetails KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem */
int KORVA_Set_Sale_Message_Barcode(int iLine, int iSymbology, int iParam1, int iParam2, int iParam3, int iParam4);

/** Totals the ticket, pays the whole total in payment form 01 and closes it.
 *
 * @param[out] szTotalPaid Output: the total paid in cents, digits only.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * szTotalPaid: at least 25 bytes.
 */
int KORVA_Fiscal_Fechar_CupomEx(char* szTotalPaid);
/** Another name of KORVA_Fiscal_Fechar_CupomEx(), the same function. @copydetails KORVA_Fiscal_Fechar_CupomEx */
int KORVA_Fechar_Cupom_Rapidamente(char* szTotalPaid);
/** Another name of KORVA_Fiscal_Fechar_CupomEx(), the same function. @copydetails KORVA_Fiscal_Fechar_CupomEx */
int KORVA_Quick_Close_Ticket(char* szTotalPaid);

/** Totals the ticket, pays it in payment form 01 and closes it; the same as
 * KORVA_Fiscal_Fechar_CupomEx() under its own logged name.
 *
 * @param[out] szTotalPaid Output: the total paid in cents, digits only.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * szTotalPaid: at least 25 bytes.
 */
int KORVA_Fiscal_Fechar_CupomEX(char* szTotalPaid);
/** Another name of KORVA_Fiscal_Fechar_CupomEX(), the same function. @copydetails KORVA_Fiscal_Fechar_CupomEX */
int KORVA_Quick_Close_TicketEX(char* szTotalPaid);

/** Closes the paid fiscal ticket.
 *
 * @param[in] bOption1 First close option of the printer's close command (nonzero or 0); (0,0),
 *     (1,0), (0,1), (1,1) send the variants 0000, 0001, 000C, 000D.
 * @param[in] bOption2 Second close option (nonzero or 0).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Fechar_Cupom(int bOption1, int bOption2);
/** Another name of KORVA_Fiscal_Fechar_Cupom(), the same function. @copydetails KORVA_Fiscal_Fechar_Cupom */
int KORVA_Close_Ticket(int bOption1, int bOption2);
/** Another name of KORVA_Fiscal_Fechar_Cupom(), the same function. @copydetails KORVA_Fiscal_Fechar_Cupom */
int KORVA_Fechar_Cupom(int bOption1, int bOption2);

/** Prints the two lines of the application message on the fiscal ticket.
 *
 * @param[in] szLine1 First line of the application message.
 * @param[in] szLine2 Second line of the application message.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Mensagem_Aplicacao(const char* szLine1, const char* szLine2);
/** Another name of KORVA_Fiscal_Mensagem_Aplicacao(), the same function. @copydetails KORVA_Fiscal_Mensagem_Aplicacao */
int KORVA_Enviar_Mensagem_Aplicacao(const char* szLine1, const char* szLine2);
/** Another name of KORVA_Fiscal_Mensagem_Aplicacao(), the same function. @copydetails KORVA_Fiscal_Mensagem_Aplicacao */
int KORVA_Send_Application_Messages(const char* szLine1, const char* szLine2);

/** Prints the two lines of the application message; the same as KORVA_Fiscal_Mensagem_Aplicacao()
 * under the configuration group's name.
 *
 * @param[in] szLine1 First line of the application message.
 * @param[in] szLine2 Second line of the application message.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Mensagem_Aplicacao(const char* szLine1, const char* szLine2);
/** Another name of KORVA_Config_Mensagem_Aplicacao(), the same function. @copydetails KORVA_Config_Mensagem_Aplicacao */
int KORVA_Config_Application_Messages(const char* szLine1, const char* szLine2);

/** Keeps an application message that every later ticket close prints by itself.
 *
 * @param[in] szLine1 First line; at most 42 characters are printed; both lines empty stop the
 *     automatic message; null is refused (257).
 * @param[in] szLine2 Second line; at most 42 characters are printed; null is refused (258).
 * @return 0 when the message is kept or cleared (nothing is sent); 1 for a null line.
 * @par After a failure
 * The parameter error of a null line; otherwise unchanged.
 */
int KORVA_Config_Mensagem_Aplicacao_Auto(const char* szLine1, const char* szLine2);
/** Another name of KORVA_Config_Mensagem_Aplicacao_Auto(), the same function. @copydetails KORVA_Config_Mensagem_Aplicacao_Auto */
int KORVA_ConfigMsgAplicacaoAuto(const char* szLine1, const char* szLine2);
/** Another name of KORVA_Config_Mensagem_Aplicacao_Auto(), the same function. @copydetails KORVA_Config_Mensagem_Aplicacao_Auto */
int KORVA_Config_Application_Messages_Auto(const char* szLine1, const char* szLine2);

/** @} */

/** @name Non-fiscal documents
 */
/** @{ */

int KORVA_NaoFiscal_Abrir_Comprovante(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
int KORVA_NFiscalAbrirComprovante(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
int KORVA_NonFiscal_Open_Ticket(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);

int KORVA_NaoFiscal_Vender_Item(const char* szTotaliser, const char* szValue, int iValueDecimals);
int KORVA_NonFiscal_Sell_Item(const char* szTotaliser, const char* szValue, int iValueDecimals);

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

/** @} */

/** @name Fiscal reports and readings
 */
/** @{ */

int KORVA_RelatorioFiscal_LeituraX(void);
int KORVA_Imprimir_Leitura_X(void);
int KORVA_Print_Report_X(void);

int KORVA_RelatorioFiscal_LeituraXEX(void);
int KORVA_Imprimir_Leitura_XEX(void);
int KORVA_Print_Report_XEX(void);

int KORVA_RelatorioFiscal_ReducaoZ(const char* szDate, const char* szTime, int iDaylightChar, char* szReduction);
int KORVA_Imprimir_Reducao_Z(const char* szDate, const char* szTime, int iDaylightChar, char* szReduction);
int KORVA_Print_Report_Z(const char* szDate, const char* szTime, int iDaylightChar, char* szReduction);

int KORVA_RelatorioFiscal_RZ(const char* szDate, const char* szTime, int iDaylight, char* szReduction);
int KORVA_Print_Report_RZ(const char* szDate, const char* szTime, int iDaylight, char* szReduction);

int KORVA_RelatorioFiscal_RZEx(int iDaylight);
int KORVA_Print_Report_RZEx(int iDaylight);

int KORVA_RelatorioFiscal_RZEX(int iDaylight);
int KORVA_Print_Report_RZEX(int iDaylight);

int KORVA_RelatorioFiscal_Leitura_MF(const char* szFirst, const char* szSecond, int iMode, char* szReply, const char* szFile, unsigned int* puLength, int iReplySize);
int KORVA_FM_Report(const char* szFirst, const char* szSecond, int iMode, char* szReply, const char* szFile, unsigned int* puLength, int iReplySize);
int KORVA_Leitura_MF(const char* szFirst, const char* szSecond, int iMode, char* szReply, const char* szFile, unsigned int* puLength, int iReplySize);

int KORVA_Leitura_MF_Binaria(const char* szRecord, int* piFirst, int* piSecond, int* piThird, unsigned short* pwLength, unsigned char* pbData);
int KORVA_Get_Binary_Fiscal_Memory_Report(const char* szRecord, int* piFirst, int* piSecond, int* piThird, unsigned short* pwLength, unsigned char* pbData);

int KORVA_Leitura_MFD(const char* szFirst, const char* szSecond, int iMode, int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);
int KORVA_EJ_Report(const char* szFirst, const char* szSecond, int iMode, int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);

int KORVA_Leitura_MFD_Data(const char* szFirstDate, const char* szSecondDate, int iMode, int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);
int KORVA_EJ_Report_By_Date(const char* szFirstDate, const char* szSecondDate, int iMode, int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);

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

/** @} */

/** @name Queries
 */
/** @{ */

int KORVA_Obter_Dados_Usuario(char* szUserData);
int KORVA_Get_User_Data(char* szUserData);

int KORVA_Obter_Tabela_Aliquotas(char* szTable);
int KORVA_Get_Vat_Table(char* szTable);

int KORVA_Obter_Venda_Liquida_ICMS(char* szAmount);
int KORVA_Get_ICMS_Liquid_Sale(char* szAmount);

int KORVA_Obter_Venda_Liquida_ISSQN(char* szAmount);
int KORVA_Get_ISSQN_Liquid_Sale(char* szAmount);

int KORVA_Obter_Total_ICMS(char* szAmount);
int KORVA_Get_ICMS_Total(char* szAmount);

int KORVA_Obter_Total_ISSQN(char* szAmount);
int KORVA_Get_ISSQN_Total(char* szAmount);

int KORVA_Obter_Tabela_NaoFiscais(char* szTable);
int KORVA_Get_NonFiscal_Table(char* szTable);

int KORVA_Obter_Tabela_Relatorios_Gerenciais(char* szTable);
int KORVA_Get_ManagerReport_Table(char* szTable);
int KORVA_ObterTabelaRelatGerenc(char* szTable);

int KORVA_Obter_Total_Cancelado(char* szTotals);
int KORVA_Get_Void_Total(char* szTotals);

int KORVA_Obter_Total_Aliquotas(char* szTotals);
int KORVA_Get_Vat_Total(char* szTotals);

int KORVA_Obter_Total_Bruto(char* szAmount);
int KORVA_Get_Gross_Amount(char* szAmount);

int KORVA_Obter_Total_Descontos(char* szTotals);
int KORVA_Get_Discount_Total(char* szTotals);

int KORVA_Obter_Total_Acrescimos(char* szTotals);
int KORVA_Get_Increase_Total(char* szTotals);

int KORVA_Obter_Cliche_Usuario(char* szLines);
int KORVA_Get_User_Cliche(char* szLines);

int KORVA_Obter_Cliche_UsuarioEX(char* szLines);
int KORVA_Get_User_ClicheEX(char* szLines);

int KORVA_Obter_Numero_ECF_Loja(char* szNumbers);
int KORVA_Get_ECF_Store_Number(char* szNumbers);

int KORVA_Obter_Simbolo_Moeda(char* szSymbol);
int KORVA_Get_Currency_Symbol(char* szSymbol);

int KORVA_Obter_Desconto_Iss(char* szSwitch);
int KORVA_Get_Iss_Discount(char* szSwitch);

int KORVA_Obter_Casas_Decimais(char* szDecimals);
int KORVA_Get_Decimal_Places(char* szDecimals);

int KORVA_Obter_Estado_Impressora(char* szStatus);
int KORVA_Get_Printer_Status(char* szStatus);

int KORVA_Obter_GT(char* szGrandTotal);
int KORVA_Get_GT(char* szGrandTotal);

int KORVA_Obter_Linhas_Impressas(char* szCount);
int KORVA_Get_Lines_Printed(char* szCount);

int KORVA_Obter_Linhas_Impressas_RG(char* szCount);
int KORVA_Get_MR_Lines_Printed(char* szCount);

int KORVA_Obter_Linhas_Impressas_CCD(char* szCount);
int KORVA_Get_CCD_Lines_Printed(char* szCount);

int KORVA_Obter_Linhas_Impressas_Vendas(char* szCount);
int KORVA_Get_Sale_Messages_Printed(char* szCount);
int KORVA_ObterLinhasImpressasVendas(char* szCount);

int KORVA_Obter_Linhas_Impressas_Pagamentos(char* szCount);
int KORVA_Get_Payment_Messages_Printed(char* szCount);
int KORVA_ObterLinhasImpressasPagtos(char* szCount);

int KORVA_Obter_Total_Itens_Vendidos(char* szCount);
int KORVA_Get_Total_Items_Sold(char* szCount);

int KORVA_Obter_Estado_Memoria_Fiscal(char* szState);
int KORVA_Get_Fiscal_Memory_Stats(char* szState);
int KORVA_ObterEstadoMemoriaFiscal(char* szState);

int KORVA_Obter_Estado_MFD(char* szState);
int KORVA_Get_EJ_Stats(char* szState);

int KORVA_Obter_Total_Leituras_X_Impressas(char* szCount);
int KORVA_Get_Report_X_Printed(char* szCount);
int KORVA_ObterTotalLeitXImpressas(char* szCount);

int KORVA_Obter_Dados_Jornada(char* szDayData);
int KORVA_Get_Journal_Data(char* szDayData);

int KORVA_Obter_Caracteres_Linha(char* szCount);
int KORVA_Get_Chars_Per_Line(char* szCount);

int KORVA_Obter_Operador(char* szOperator);
int KORVA_Get_Operator(char* szOperator);

int KORVA_Obter_Numero_Ultimo_Item(char* szItem);
int KORVA_Get_Last_Item_Number(char* szItem);

int KORVA_Obter_Informacao_Ultimo_Documento(char* szDocument);
int KORVA_Get_Last_Doc_Info(char* szDocument);
int KORVA_ObterInfoUltimoDoc(char* szDocument);

int KORVA_Obter_Numero_Usuario(char* szUserNumber);
int KORVA_Get_User_Number(char* szUserNumber);

int KORVA_Obter_Tabela_Aliquotas_Cupom(char* szTable, char* szIcmsTotal, char* szIssTotal);
int KORVA_Get_Vat_Table_Ticket(char* szTable, char* szIcmsTotal, char* szIssTotal);
int KORVA_ObterTabelaAliquotasCupom(char* szTable, char* szIcmsTotal, char* szIssTotal);

int KORVA_Obter_Valores_Cupom(char* szValues);
int KORVA_Get_Ticket_Values(char* szValues);

int KORVA_Obter_Total_Jornada(int iLetter, const char* szReduction, char* szTotals);
int KORVA_Get_Journal_Total(int iLetter, const char* szReduction, char* szTotals);

int KORVA_Obter_Total_JornadaEX(const char* szLetter, const char* szReduction, char* szTotals);
int KORVA_Get_Journal_TotalEX(const char* szLetter, const char* szReduction, char* szTotals);

int KORVA_Obter_Tabela_Pagamentos(char* szTable);
int KORVA_Get_Payment_Table(char* szTable);

int KORVA_Obter_Dados_Impressora(char* szPrinterData);
int KORVA_Get_Printer_Data(char* szPrinterData);

int KORVA_Obter_Data_Hora_Jornada(char* szDateTime);
int KORVA_Get_Journal_Date_Time(char* szDateTime);

int KORVA_Obter_Hora_Relogio(char* szDateTime);
int KORVA_Get_Real_Time_Clock(char* szDateTime);

int KORVA_Obter_Contadores(char* szCounters);
int KORVA_Get_Counters(char* szCounters);

int KORVA_Obter_Estado_Cupom(char* szState);
int KORVA_Get_Ticket_Status(char* szState);

int KORVA_Obter_Estado_ImpressoraEX(char* szPrinterStatus, char* szFiscalStatus, char* szReturnCode, char* szMessage);
int KORVA_Get_Printer_StatusEX(char* szPrinterStatus, char* szFiscalStatus, char* szReturnCode, char* szMessage);

int KORVA_Obter_Estado_Microchaves(char* szState);
int KORVA_Get_Dipswitch_State(char* szState);

int KORVA_Obter_Log_Comandos(char* szLog, char* szSize);
int KORVA_Get_Command_Log(char* szLog, char* szSize);

int KORVA_Obter_Informacao_Item(const char* szItem, char* szItemData);
int KORVA_Get_Item_Information(const char* szItem, char* szItemData);

int KORVA_Obter_Estado_Corte_Papel(int* piState);
int KORVA_Get_Paper_Cut_Status(int* piState);

int KORVA_Obter_Estado_ReducaoZ_Automatica(int* piState);
int KORVA_Get_Report_Z_Auto_Mode(int* piState);

int KORVA_Obter_Estado_Horario_Verao(int* piState);
int KORVA_Get_Day_Light_Saving_Mode(int* piState);

int KORVA_Obter_Versao_DLL(char* szVersion);
int KORVA_Get_DLL_Version(char* szVersion);

int KORVA_Obter_Versao_SWBasico(char* szVersion, char* szDate);
int KORVA_Get_BasicSW_Version(char* szVersion, char* szDate);

int KORVA_Obter_Versao_SWBasicoEX(char* szVersion, char* szDate, char* szTime);
int KORVA_Get_BasicSW_VersionEX(char* szVersion, char* szDate, char* szTime);

int KORVA_Obter_Codigo_Nacional_ECF(char* szCode, char* szFileName);
int KORVA_Get_ECF_National_Code(char* szCode, char* szFileName);

int KORVA_Obter_Arredonda_Trunca_Fabricacao(char* szRounding, char* szManufacture);
int KORVA_Get_Round_Trunc_Manufact(char* szRounding, char* szManufacture);
int KORVA_ObterArredondaTruncaFab(char* szRounding, char* szManufacture);

int KORVA_Obter_Venda_Bruta(char* szDayGrossSale, char* szLastReductionGrossSale);
int KORVA_Get_Gross_Sale(char* szDayGrossSale, char* szLastReductionGrossSale);

int KORVA_Obter_Total_Troco(char* szAmount);
int KORVA_Get_Total_Change(char* szAmount);

/** @} */

/** @name Memory files, signatures and messages
 */
/** @{ */

int KORVA_Get_Firmware_Build(char* szBuild, int* piDsKeySupport);

int KORVA_Get_DS_Key(char* szSignedBlock);

int KORVA_Obter_Mensagem_Erro(const char* szReturnCode, char* szMessage);
int KORVA_Get_Error_Message(const char* szReturnCode, char* szMessage);

int KORVA_Obter_Arquivo_MFD(const char* szStart, const char* szEnd, int iRangeKind, const char* szPrefix);

int KORVA_Obter_Dados_MF_MFD(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix);
int KORVA_Get_FM_MFD_Data(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix);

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

int KORVA_Obter_Dados_Ultima_RZ(char* szData);
int KORVA_Get_Data_Last_Report_Z(char* szData);

int KORVA_Obter_Dados_Ultima_RZEX(char* szData);
int KORVA_Get_Data_Last_Report_ZEX(char* szData);

int KORVA_Obter_Codigo_GT(char* szCode);
int KORVA_Get_GT_Code(char* szCode);

int KORVA_Obter_Valor_Registro(const char* szName, char* szValue);
int KORVA_Get_Register_Value(const char* szName, char* szValue);

int KORVA_Obter_Valor_RegistroEX(const char* szName, char* szValue, int iKind);
int KORVA_Get_Register_ValueEX(const char* szName, char* szValue, int iKind);

/** @} */

/** @name Configuration
 */
/** @{ */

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

int KORVA_Config_Serial_Impressora(const char* szSpeed);
int KORVA_Config_Serial_Port(const char* szSpeed);
int KORVA_Configurar_Porta_Serial(const char* szSpeed);

int KORVA_Ajustar_Relogio(const char* szDate, const char* szTime, int iFlag);
int KORVA_Set_Clock(const char* szDate, const char* szTime, int iFlag);

int KORVA_Set_DS_Key(const char* szKey);

int KORVA_Set_DS_KeyEX(const char* szKey, char* szOut1, char* szOut2, char* szOut3, char* szOut4, char* szOut5);

int KORVA_Enable_DS_Key(const char* szEnableText);

int KORVA_Set_Currency_Symbol(const char* szSymbol);
int KORVA_Configurar_Simbolo_Moeda(const char* szSymbol);

int KORVA_Set_New_MFD(void);
int KORVA_Iniciar_Nova_MFD(void);

int KORVA_Confirm_Fiscalize(void);
int KORVA_ConfigConfirmFisc(void);
int KORVA_Config_Confirma_Fiscalizacao(void);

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

/** @} */

/** @name Slip station, cheque, drawer and paper
 */
/** @{ */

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

/** @} */

/** @name Display, scanner, symbol reader, firmware and pass-through
 */
/** @{ */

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

int KORVA_Get_Output_Buffer(unsigned char* pbData, int* piCount);

int KORVA_Is_Read_Completed(void);

int KORVA_Empty_Symbol_Read_Buffer(void);

int KORVA_Is_Scanner_Data_Available(void);

int KORVA_Set_Printer_Type(int iType);

int KORVA_Download_Firmware(const char* szRequest, unsigned char* pbData);
int KORVA_Get_Firmware(const char* szRequest, unsigned char* pbData);

int KORVA_Inicia_Download_Firmware_DS(void);
int KORVA_IniciaDownloadFirmwareDS(void);
int KORVA_Start_Get_Firmware_DS(void);

int KORVA_Download_Firmware_DS(unsigned char* pbData);
int KORVA_Get_Firmware_DS(unsigned char* pbData);

int KORVA_Obter_Binario_MFD(char* szPosition, unsigned char* pbData, int* piBlockSize, char* pcMore);
int KORVA_Get_Dump_MFD(char* szPosition, unsigned char* pbData, int* piBlockSize, char* pcMore);

int KORVA_Obter_Arquivo_Binario_MFD(const char* szFile);
int KORVA_Get_Dump_MFD_File(const char* szFile);

int KORVA_Obter_Arquivo_Binario_MFD_Progresso(const char* szFile, char* szProgress);

/** @} */

/** @name The newer command set: fiscal ticket
 *
 * Every function of this section logs its call, runs the common begin step and returns 1 without
 * sending a command of its own or writing an output: the printer is always driven with the classic
 * command set in this library. A begin step that fails gives its own nonzero value. These functions
 * write no status of their own: after one of them the status record holds what the previous
 * command, or the begin step's failure, left there. In the open-and-close-per-command mode the port
 * the begin step opened is closed again before the function returns. Every argument is text; a
 * number is read from its leading blanks, sign and digits (none gives 0), and an output is read
 * back for the log only up to its documented size. The operations behind them run only in the
 * library's own tests.
 */
/** @{ */

int KORVA_QRT_ECF_Fiscal_Abrir_Cupom(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
int KORVA_VQD_Fiscal_Abrir_Cupom(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
int _KORVA_VQD_Fiscal_Abrir_Cupom(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
int KORVAQRTECFFiscalAbrirCupom(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);

int KORVA_QRT_ECF_Fiscal_Abrir_CupomEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int KORVA_VQD_Fiscal_Abrir_CupomEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int _KORVA_VQD_Fiscal_Abrir_CupomEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int KORVAQRTECFFiscalAbrirCupomEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);

int KORVA_QRT_ECF_Fiscal_Vender_Item(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding, char* szItem, char* szOut11, char* szOut12);
int KORVA_VQD_Fiscal_Vender_Item(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding, char* szItem, char* szOut11, char* szOut12);
int _KORVA_VQD_Fiscal_Vender_Item(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding, char* szItem, char* szOut11, char* szOut12);
int KORVAQRTECFFiscalVenderItem(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding, char* szItem, char* szOut11, char* szOut12);

int KORVA_QRT_ECF_Fiscal_Vender_ItemEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding);
int KORVA_VQD_Fiscal_Vender_ItemEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding);
int _KORVA_VQD_Fiscal_Vender_ItemEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding);
int KORVAQRTECFFiscalVenderItemEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding);

int KORVA_QRT_ECF_Fiscal_Cancelar_Item(const char* szItem, char* szOut2);
int KORVA_VQD_Fiscal_Cancelar_Item(const char* szItem, char* szOut2);
int _KORVA_VQD_Fiscal_Cancelar_Item(const char* szItem, char* szOut2);
int KORVAQRTECFFiscalCancelarItem(const char* szItem, char* szOut2);

int KORVA_QRT_ECF_Fiscal_Cancelar_ItemEX(const char* szItem);
int KORVA_VQD_Fiscal_Cancelar_ItemEX(const char* szItem);
int _KORVA_VQD_Fiscal_Cancelar_ItemEX(const char* szItem);
int KORVAQRTECFFiscalCancelarItemEX(const char* szItem);

int KORVA_QRT_ECF_Fiscal_Pagamento(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5, char* szOut6);
int KORVA_VQD_Fiscal_Pagamento(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5, char* szOut6);
int _KORVA_VQD_Fiscal_Pagamento(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5, char* szOut6);
int KORVAQRTECFFiscalPagamento(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5, char* szOut6);

int KORVA_QRT_ECF_Fiscal_PagamentoEX(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5);
int KORVA_VQD_Fiscal_PagamentoEX(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5);
int _KORVA_VQD_Fiscal_PagamentoEX(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5);
int KORVAQRTECFFiscalPagamentoEX(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5);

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

int KORVA_QRT_ECF_Fiscal_Vender_Item_Detalhado(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21, char* szItem, char* szOut23, char* szOut24);
int KORVA_VQD_Fiscal_Vender_Item_Detalhado(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21, char* szItem, char* szOut23, char* szOut24);
int _KORVA_VQD_Fiscal_Vender_Item_Detalhado(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21, char* szItem, char* szOut23, char* szOut24);
int KORVAQRTECFFiscalVenderItemDetal(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21, char* szItem, char* szOut23, char* szOut24);

int KORVA_QRT_ECF_Fiscal_Vender_Item_DetalhadoEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21);
int KORVA_VQD_Fiscal_Vender_Item_DetalhadoEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21);
int _KORVA_VQD_Fiscal_Vender_Item_DetalhadoEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21);
int KORVAQRTECFFiscalVenderItemDetEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21);

/** @} */

/** @name The newer command set: non-fiscal documents
 */
/** @{ */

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

int KORVA_QRT_ECF_NaoFiscal_Fechar_CCD_RG(const char* szSelector, char* szDocument, char* szOut3, char* szOut4);
int KORVA_VQD_NaoFiscal_Fechar_CCD_RG(const char* szSelector, char* szDocument, char* szOut3, char* szOut4);
int _KORVA_VQD_NaoFiscal_Fechar_CCD_RG(const char* szSelector, char* szDocument, char* szOut3, char* szOut4);
int KORVAQRTECFNaoFiscalFecharCCDRG(const char* szSelector, char* szDocument, char* szOut3, char* szOut4);

int KORVA_QRT_ECF_NaoFiscal_Fechar_CCD_RGEX(const char* szSelector);
int KORVA_VQD_NaoFiscal_Fechar_CCD_RGEX(const char* szSelector);
int _KORVA_VQD_NaoFiscal_Fechar_CCD_RGEX(const char* szSelector);

int KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_Gerencial(const char* szReport, char* szDocument, char* szOut3, char* szOut4, char* szOut5);
int KORVA_VQD_NaoFiscal_Abrir_Relatorio_Gerencial(const char* szReport, char* szDocument, char* szOut3, char* szOut4, char* szOut5);
int _KORVA_VQD_NaoFiscal_Abrir_Relatorio_Gerencial(const char* szReport, char* szDocument, char* szOut3, char* szOut4, char* szOut5);
int KORVAQRTECFNaoFiscalAbrirRG(const char* szReport, char* szDocument, char* szOut3, char* szOut4, char* szOut5);

int KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_GerencialEX(const char* szReport);
int KORVA_VQD_NaoFiscal_Abrir_Relatorio_GerencialEX(const char* szReport);
int _KORVA_VQD_NaoFiscal_Abrir_Relatorio_GerencialEX(const char* szReport);
int KORVAQRTECFNaoFiscalAbrirRGEX(const char* szReport);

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

int KORVA_QRT_ECF_NaoFiscal_Abrir_Comprovante(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
int KORVA_VQD_NaoFiscal_Abrir_Comprovante(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
int _KORVA_VQD_NaoFiscal_Abrir_Comprovante(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
int KORVAQRTECFNaoFiscalAbrirComprov(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);

int KORVA_QRT_ECF_NaoFiscal_Abrir_ComprovanteEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int KORVA_VQD_NaoFiscal_Abrir_ComprovanteEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int _KORVA_VQD_NaoFiscal_Abrir_ComprovanteEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
int KORVAQRTECFNaoFiscalAbrirComprEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);

int KORVA_QRT_ECF_NaoFiscal_Vender_Item(const char* szTotaliser, const char* szAmount, char* szItem, char* szOut4);
int KORVA_VQD_NaoFiscal_Vender_Item(const char* szTotaliser, const char* szAmount, char* szItem, char* szOut4);
int _KORVA_VQD_NaoFiscal_Vender_Item(const char* szTotaliser, const char* szAmount, char* szItem, char* szOut4);
int KORVAQRTECFNaoFiscalVenderItem(const char* szTotaliser, const char* szAmount, char* szItem, char* szOut4);

int KORVA_QRT_ECF_NaoFiscal_Vender_ItemEX(const char* szTotaliser, const char* szAmount);
int KORVA_VQD_NaoFiscal_Vender_ItemEX(const char* szTotaliser, const char* szAmount);
int _KORVA_VQD_NaoFiscal_Vender_ItemEX(const char* szTotaliser, const char* szAmount);
int KORVAQRTECFNaoFiscalVenderItemEX(const char* szTotaliser, const char* szAmount);

int KORVA_QRT_ECF_NaoFiscal_Fechar_Comprovante(const char* szSelector, const char* szMessage, char* szDocument, char* szOut4, char* szOut5, char* szPayments, char* szList7, char* szList8, char* szList9);
int KORVA_VQD_NaoFiscal_Fechar_Comprovante(const char* szSelector, const char* szMessage, char* szDocument, char* szOut4, char* szOut5, char* szPayments, char* szList7, char* szList8, char* szList9);
int _KORVA_VQD_NaoFiscal_Fechar_Comprovante(const char* szSelector, const char* szMessage, char* szDocument, char* szOut4, char* szOut5, char* szPayments, char* szList7, char* szList8, char* szList9);
int KORVAQRTECFNaoFiscalFecharCompro(const char* szSelector, const char* szMessage, char* szDocument, char* szOut4, char* szOut5, char* szPayments, char* szList7, char* szList8, char* szList9);

int KORVA_QRT_ECF_NaoFiscal_Fechar_ComprovanteEX(const char* szSelector, const char* szMessage);
int KORVA_VQD_NaoFiscal_Fechar_ComprovanteEX(const char* szSelector, const char* szMessage);
int _KORVA_VQD_NaoFiscal_Fechar_ComprovanteEX(const char* szSelector, const char* szMessage);
int KORVAQRTECFNaoFiscalFecharCompEX(const char* szSelector, const char* szMessage);

int KORVA_QRT_ECF_NaoFiscal_Cancelar_Pagamento(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText, char* szDocument, char* szOut7, char* szOut8, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13);
int KORVA_VQD_NaoFiscal_Cancelar_Pagamento(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText, char* szDocument, char* szOut7, char* szOut8, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13);
int _KORVA_VQD_NaoFiscal_Cancelar_Pagamento(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText, char* szDocument, char* szOut7, char* szOut8, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13);
int KORVAQRTECFNaoFiscalCancelarPag(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText, char* szDocument, char* szOut7, char* szOut8, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13);

int KORVA_QRT_ECF_NaoFiscal_Cancelar_PagamentoEX(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText);
int KORVA_VQD_NaoFiscal_Cancelar_PagamentoEX(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText);
int _KORVA_VQD_NaoFiscal_Cancelar_PagamentoEX(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText);
int KORVAQRTECFNaoFiscalCancelarPaEX(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText);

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

/** @} */

/** @name The newer command set: printer
 */
/** @{ */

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

/** @} */

/** @name The newer command set: fiscal reports
 */
/** @{ */

int KORVA_QRT_ECF_RelatorioFiscal_LeituraX(void);
int KORVA_VQD_RelatorioFiscal_LeituraX(void);
int _KORVA_VQD_RelatorioFiscal_LeituraX(void);
int KORVAQRTECFRelatorioFiscalLX(void);

int KORVA_QRT_ECF_RelatorioFiscal_LeituraXEX(const char* szMode, char* szReading);
int KORVA_VQD_RelatorioFiscal_LeituraXEX(const char* szMode, char* szReading);
int _KORVA_VQD_RelatorioFiscal_LeituraXEX(const char* szMode, char* szReading);
int KORVAQRTECFRelatorioFiscalLXEX(const char* szMode, char* szReading);

int KORVA_QRT_ECF_RelatorioFiscal_RZ(const char* szDate, const char* szTime, const char* szSelector, char* szOut4);
int KORVA_VQD_RelatorioFiscal_RZ(const char* szDate, const char* szTime, const char* szSelector, char* szOut4);
int _KORVA_VQD_RelatorioFiscal_RZ(const char* szDate, const char* szTime, const char* szSelector, char* szOut4);
int KORVAQRTECFRelatorioFiscalRZ(const char* szDate, const char* szTime, const char* szSelector, char* szOut4);

int KORVA_QRT_ECF_RelatorioFiscal_RZEX(const char* szDate, const char* szTime, const char* szSelector);
int KORVA_VQD_RelatorioFiscal_RZEX(const char* szDate, const char* szTime, const char* szSelector);
int _KORVA_VQD_RelatorioFiscal_RZEX(const char* szDate, const char* szTime, const char* szSelector);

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

/** @} */

/** @name The newer command set: configuration
 */
/** @{ */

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

/** @} */

/** @name The newer command set: queries and downloads
 */
/** @{ */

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

int KORVA_QRT_ECF_Obter_Tabela_NaoFiscais(char* szTable);
int KORVA_VQD_Obter_Tabela_NaoFiscais(char* szTable);
int _KORVA_VQD_Obter_Tabela_NaoFiscais(char* szTable);
int KORVAQRTECFObterTabelaNaoFiscais(char* szTable);

/** @} */

/** @name The newer command set: discounts, surcharges and cancellations
 */
/** @{ */

int KORVA_QRT_ECF_Desconto_Acrescimo_Item(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem, char* szOut5, char* szOut6);
int KORVA_VQD_Desconto_Acrescimo_Item(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem, char* szOut5, char* szOut6);
int _KORVA_VQD_Desconto_Acrescimo_Item(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem, char* szOut5, char* szOut6);
int KORVAQRTECFDescontoAcrescimoItem(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem, char* szOut5, char* szOut6);

int KORVA_QRT_ECF_Desconto_Acrescimo_ItemEX(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem);
int KORVA_VQD_Desconto_Acrescimo_ItemEX(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem);
int _KORVA_VQD_Desconto_Acrescimo_ItemEX(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem);

int KORVA_QRT_ECF_Desconto_Acrescimo_Subtotal(const char* szSelector1, const char* szSelector2, const char* szAmount, char* szOut4);
int KORVA_VQD_Desconto_Acrescimo_Subtotal(const char* szSelector1, const char* szSelector2, const char* szAmount, char* szOut4);
int _KORVA_VQD_Desconto_Acrescimo_Subtotal(const char* szSelector1, const char* szSelector2, const char* szAmount, char* szOut4);
int KORVAQRTECFDescontoAcrescimoSubt(const char* szSelector1, const char* szSelector2, const char* szAmount, char* szOut4);

int KORVA_QRT_ECF_Desconto_Acrescimo_SubtotalEX(const char* szSelector1, const char* szSelector2, const char* szAmount);
int KORVA_VQD_Desconto_Acrescimo_SubtotalEX(const char* szSelector1, const char* szSelector2, const char* szAmount);
int _KORVA_VQD_Desconto_Acrescimo_SubtotalEX(const char* szSelector1, const char* szSelector2, const char* szAmount);
int KORVAQRTECFDescontoAcrescimSubEX(const char* szSelector1, const char* szSelector2, const char* szAmount);

int KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Item(const char* szSelector, const char* szItem, char* szOut3, char* szOut4);
int KORVA_VQD_Cancela_Desconto_Acrescimo_Item(const char* szSelector, const char* szItem, char* szOut3, char* szOut4);
int _KORVA_VQD_Cancela_Desconto_Acrescimo_Item(const char* szSelector, const char* szItem, char* szOut3, char* szOut4);
int KORVAQRTECFCancDescAcresItem(const char* szSelector, const char* szItem, char* szOut3, char* szOut4);

int KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_ItemEX(const char* szSelector, const char* szItem);
int KORVA_VQD_Cancela_Desconto_Acrescimo_ItemEX(const char* szSelector, const char* szItem);
int _KORVA_VQD_Cancela_Desconto_Acrescimo_ItemEX(const char* szSelector, const char* szItem);
int KORVAQRTECFCancDescAcresItemEX(const char* szSelector, const char* szItem);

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

int KORVA_QRT_ECF_Cancela_Item_Parcial(const char* szItem, const char* szQuantity, char* szOut3, char* szOut4);
int KORVA_VQD_Cancela_Item_Parcial(const char* szItem, const char* szQuantity, char* szOut3, char* szOut4);
int _KORVA_VQD_Cancela_Item_Parcial(const char* szItem, const char* szQuantity, char* szOut3, char* szOut4);
int KORVAQRTECFCancelaItemParcial(const char* szItem, const char* szQuantity, char* szOut3, char* szOut4);

int KORVA_QRT_ECF_Cancela_Item_ParcialEX(const char* szItem, const char* szQuantity);
int KORVA_VQD_Cancela_Item_ParcialEX(const char* szItem, const char* szQuantity);
int _KORVA_VQD_Cancela_Item_ParcialEX(const char* szItem, const char* szQuantity);
int KORVAQRTECFCancelaItemParcialEX(const char* szItem, const char* szQuantity);

/** @} */

/** @name The newer command set: the MIL and MIT modes
 */
/** @{ */

int KORVA_QRT_ECF_Entrar_MIL(const char* szDate, const char* szTime, const char* szArg3, const char* szArg4);
int KORVA_VQD_Entrar_MIL(const char* szDate, const char* szTime, const char* szArg3, const char* szArg4);
int _KORVA_VQD_Entrar_MIL(const char* szDate, const char* szTime, const char* szArg3, const char* szArg4);

int KORVA_QRT_ECF_Sair_MIL(void);
int KORVA_VQD_Sair_MIL(void);
int _KORVA_VQD_Sair_MIL(void);

int KORVA_QRT_ECF_Sair_MIT(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6);
int KORVA_VQD_Sair_MIT(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6);
int _KORVA_VQD_Sair_MIT(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* NORVANE_H */
