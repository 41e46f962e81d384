/** @file norvane.h
 * The public interface of Norvane, usable from C and C++.
 *
 * One call at a time: every function holds one lock of the process for its whole run, so a call
 * made from another thread while a call is running waits for it to end (it does not fail) and
 * calls are never carried out side by side. One run per output file: two runs that would write
 * the same output prefix, in this process or in another, never interleave; while one writes it,
 * the other is refused at once (result 1, logged) and may be called again once the first ends.
 *
 * Paths take the printer-style form, \\dir\\file, C:\\dir\\file or a bare name, and lie under the
 * library's root folder (see @ref file_locations); one whose ".." would climb above the root is
 * refused (the call fails as for a file it cannot open, and the log says so). Only a path
 * beginning with "/" is used as it is, outside the root.
 *
 * Everything below the extern "C" line is made from the library's table of exported functions;
 * edit the table (frame/exports/export_table.def, export_docs.def), not this file. */

/** @mainpage Norvane
 * Norvane drives the Korva fiscal printers (ECF) over a serial port and writes the regulatory
 * files of their memories (Ato COTEPE 17/04, PAF-ECF, Sintegra, SPED, the text mirror and XML,
 * with EAD signatures). The whole interface is the one header norvane.h.
 *
 * The functions are grouped as the printer's work is: the log and settings switches, the serial
 * port, the fiscal ticket, the non-fiscal documents, the fiscal reports, the queries, the memory
 * files and signatures, the configuration, the slip station and paper, the other devices, and
 * the newer command set. The names of a group of declarations are one function under several
 * names; the first carries the description. Start with the pages @ref error_model,
 * @ref status_words, @ref day_log_and_settings, @ref threads_and_processes, @ref file_locations
 * and @ref return_codes. */
#ifndef NORVANE_H
#define NORVANE_H

#ifdef __cplusplus
extern "C" {
#endif

/** @page error_model Error model
 *
 * Every function returns an int: 0 when the operation completed and 1 when it did not. Some give
 * other values, each named under the function's results: 28 when the printer kept answering busy
 * (only the functions whose results say so pass it on; the others give 1), the link result itself
 * (the line-state query KORVA_Serial_Obter_Estado_Com() and the configurations that add a table
 * entry), 3 from KORVA_Close_Scanner_Port() when its port was not open, or the nonzero value of a
 * failed begin step: before its operation, every call that talks to the printer reopens the port in
 * the open-and-close-per-command mode and, on the first call, finds the printer's folders; a
 * failure there is the call's result and nothing is sent. The begin step comes before the
 * function's own checks of its arguments: when it fails (no open port while the first call's
 * set-up, which asks the printer's serial number for the journal's folders when an automatic file
 * is on, is still to run; or the port of the open-and-close-per-command mode not opening), the call
 * gives that failure (link result 3 without a port) even where an argument would have been refused,
 * and the refusal shows only once the step passes. The functions whose results say "No begin step
 * runs" check their arguments first. The calls that read the printer's decimal places before their
 * own work (a fiscal sale, an item or subtotal discount or surcharge, a non-fiscal item, subtotal
 * or closing, a credit or debit voucher's opening, a cheque) do the same with that reading, made
 * once per run and again after KORVA_Config_Decimal_Places(): until one of them has read them, such
 * a call without a port gives link result 3 even where an argument would have been refused, so a
 * sale's quantity of more than 7 digits shows its 0x0703 only once a first sale has read them.
 *
 * 28 does not mean that the command was not carried out: the printer was at work and kept answering
 * busy past the limit KORVA_Serial_Configura_Comm_Timeout() set for its command, and it may still
 * carry the command out. A command no limit governs (one outside the table of limits, which the
 * entry of KORVA_Serial_Configura_Comm_Timeout() lists, or any command while the limits are off, as
 * they are at load) waits while the printer answers busy, for up to 10 minutes; past them its
 * exchange ends with link result 28 as past a limit, and the call gives 28 or 1 as its entry says.
 * Never repeat a command on 28 alone (a sale item, a payment or a Z reduction would be made twice):
 * wait until a state query (KORVA_Obter_Estado_Impressora()) answers, then read the printer's
 * counters (KORVA_Obter_Contadores(): a new document number) or its document state
 * (KORVA_Obter_Estado_Cupom()) to see whether the command took effect, and repeat it only when it
 * did not. Every call after a 28 first lets the printer finish: before its first request it reads
 * and drops what the printer still sends for the earlier command (busy frames, then that command's
 * late reply) until that reply has come or the line has been silent for 2.5 s, so the call counts
 * only its own busy frames and reads its own reply; while the printer is still sending after 30 s
 * the call sends nothing and gives 28 again (1 with link result 28 where the function does not pass
 * 28 on). A process that opens the port while the printer is still at work on a command of a
 * process that was killed meets that command's busy frames: with busy limits set before the open,
 * the open gives 1 (link result 28) and the next call lets the printer finish first; without limits
 * the open waits until the printer has finished. The day log names each case.
 *
 * The cause of a failure stays in the library's status record until the next command or refused
 * argument overwrites it. It holds five values: the link result, the parameter error, the fiscal
 * status word, the printer status word and the printer's return code. After a link error the three
 * reply values are 0. Each call clears the parameter error when it starts, file runs and other
 * printer-free calls included (a run that succeeds leaves it 0), except the two state queries,
 * which report it, and a few calls that leave the record as they found it: the log switches
 * (KORVA_Log(), KORVA_OCX_Log()) and KORVA_Log_Line(), KORVA_Obter_Mensagem_Erro(),
 * KORVA_Set_Printer_Type(), the symbol reader's and the firmware download's calls (the calls that
 * write no call line of their own but read files or the scanner clear it as any other).
 * KORVA_Obter_Estado_Impressora() gives the record as 20 hexadecimal digits, four per value, in the
 * order parameter error, link result, printer status word, fiscal status word, return code;
 * KORVA_Obter_Estado_ImpressoraEX() gives the two words as bits and the return code with its
 * message; KORVA_Obter_Mensagem_Erro() turns a return code into its message (the page Return codes
 * lists them); the page Status words, printer data and counters says what the bits mean.
 *
 * Both state queries ask the printer for its status words first and write them beside the previous
 * call's parameter error and return code, with link result 0: while a printer answers them, a link
 * failure of the previous call never shows in their text (the day log has it). When the printer
 * does not answer them they return 1 after its time-outs (about 15 s), write no output and leave
 * the record as it was. Without an open port they do not ask: KORVA_Obter_Estado_Impressora()
 * returns 1 with the record as it stands, KORVA_Obter_Estado_ImpressoraEX() returns 1 with no
 * output but its message, "Erro nao existente na tabela." (the message of no code). Neither writes
 * the record when it fails (but for a null output, which records its parameter error), and the
 * first call's set-up, which a state query may run, does not write it either. What they give after
 * each failure (the printer answering them when the row says so; every row is a test):
 *
 * | After | Obter_Estado_Impressora | Obter_Estado_ImpressoraEX | Serial_Obter_Estado_Com |
 * |---|---|---|---|
 * | an open that failed: no device (link result 4), no permission or a port another process holds (2) | 1, "00000004000000000000" (or "00000002...") | 1, no output, message "Erro nao existente na tabela." | 25 |
 * | a probe nobody answered (the port stays open; the open records link result 6, no reply) | 1 after 15 s, no output; the record keeps 6 | 1 after 15 s, no output | 0 |
 * | the same, the printer answering again | 0, "00000000...": link result 0 and the printer's words | 0 | 0 |
 * | a command the printer ignored (6) or refused with NAK (24), the printer answering again | 0, link result 0 and the printer's words | 0 | 0 |
 * | a command the printer ignored, still silent | 1 after 15 s, no output; the record keeps 6 | 1 after 15 s | 0 |
 * | a refused argument (0x0101 here), port open | 0, "0101" then link result 0 and the words | 0, return code 0000 | 0 |
 * | a printer-free run refused (0x0B08 here), no port | 1, "0b080000000000000000" | 1, no output | 25 |
 * | the same after an open (the query runs the first call's set-up) | 0, "0b08" then the printer's words | 0 | 0 |
 *
 * KORVA_Serial_Obter_Estado_Com() records nothing, but it is a call that logs: it clears the
 * parameter error. It gives 0 on a pseudo-terminal, whose modem lines cannot be read, and after a
 * failed probe while the port stays open. The cause of any failure is also in the day log (the page
 * Day log and settings says how to switch it on without changing the program).
 *
 * The link result: 0, or the link error of the last exchange.
 *
 * | Link result | Meaning |
 * |---|---|
 * | 1 | the port is already open |
 * | 2 | the port could not be opened (no permission, held by another process, ...) |
 * | 3 | the port is not open |
 * | 4 | no such port: a number outside 1 to 255, or no device at the port's path |
 * | 5 | speed not supported |
 * | 6 | no reply: no byte within 2500 ms (printer off, wrong port or speed) |
 * | 7 | a byte could not be written |
 * | 8 | CTS and DSR both off: printer off or cable out |
 * | 9 | overflow: fields above 4096 bytes, a frame or download past its bound, or a reply field longer than the library can take whole (an amount with more digits than its field, leading zeros aside: the reply is not read) |
 * | 10 | a hexadecimal field holds a character that is not a hexadecimal digit |
 * | 11 | a reply field number outside the reply (a reply cut short) |
 * | 12 | the reply has fewer fields than the command reads |
 * | 13 | a reply field of another type, or a non-digit in a numeric field |
 * | 14 | no data for a field (a command line without a separator) |
 * | 15 | a byte wait ended abnormally; retried inside the link |
 * | 16 | the port's buffer sizes could not be set |
 * | 17 | unknown parity |
 * | 18 | data bits other than 7 or 8 |
 * | 19 | stop bits other than 1 or 2 |
 * | 20 | the line settings could not be applied |
 * | 21 | the port's time-outs could not be set |
 * | 22 | a write did not complete in time, or the printer answered none of STX, ACK and NAK |
 * | 23 | a read failed; retried inside the link |
 * | 24 | the printer answered NAK to the frame three times |
 * | 25 | no port is open to watch (line-state query) |
 * | 26 | the port's modem lines could not be read |
 * | 27 | the reply's checksum stayed wrong after the retries |
 * | 28 | the printer answered busy past the limits of KORVA_Serial_Configura_Comm_Timeout(), or for 10 minutes where no limit governs the command, or was still at work on the command before (nothing was sent); it may still carry the command out (see above) |
 * | 29 | the reply answered another sequence byte; the request is sent again |
 *
 * The parameter error: 0, or error class x 256 + argument number, written in hexadecimal as 0xCCAA
 * (class CC, argument AA, the arguments counted from 1 in the function's declaration, 0 for the
 * arguments as a whole). It is recorded before anything is sent, with 0 in the other four values. A
 * code below 0x0100 is a function's own, named in its entry (0x0007: KORVA_Obter_Espelho_LMF()
 * refused a range), not an argument number. The classes and the fixed codes the library records:
 *
 * | Class | Meaning |
 * |---|---|
 * | 1 | a missing argument: a null pointer where a text or an output is needed (0x0101 = 257: the first argument) |
 * | 2 | an invalid date (0x0201 and 0x0202 the start and end date of a range); also 0x0202 a printer too old for a memory download, 0x0211 a slip station other than 0 and 1 |
 * | 3 | an invalid time (0x0302 the time of the Z reduction) |
 * | 6 | an empty text where one is needed (0x0601 and 0x0602 an empty range start or end) |
 * | 7 | an argument out of range or too long for its field, or a text that does not fit (0x0700 a range whose end comes before its start, 0x0707 a reading longer than its output) |
 * | 8 | a file: 8 x 256 + the argument of a name the call cannot write (its folder missing, read-only or full; a link, a folder, a FIFO, a device or another user's file at it, refused at once without opening it; the day log names the file and why) or that another download is writing; 0x0800 a dump file of no known kind, 0x0803 a range type other than 0 to 3, 0x0805 an Ato COTEPE type not listed; a prefix too long for the names a run makes, whose files cannot be made, or whose lock cannot be taken (another run is writing its files, or the user's lock folder cannot be used: the day log says which), is 8 x 256 + the prefix's argument: 0x0807 for KORVA_Obter_Dados_MF_MFD(), KORVA_Obter_Dados_MF_MFD_Progresso() and KORVA_Obter_Dados_Arquivos_MF_MFD() (argument 7), 0x0802 for KORVA_Obter_Espelho_LMF() (argument 2) |
 * | 9 | 0x0901 and 0x0902 a null speed or port output of the port detection (0x0901 also a null file for KORVA_Salvar_Binario_MF()); 0x0903 a range kind the chosen output does not allow (a COO range with an Ato COTEPE file, a range other than dates or the whole memory with Sintegra or SPED) |
 * | 11 | a caller's dump file: 0x0B08 any dump refused before the run, the fiscal-memory dump (argument 8 of KORVA_Obter_Dados_Arquivos_MF_MFD()) or the detail-tape dump (argument 9), the day log's cause line naming which, and a fiscal-memory dump not read whole; 0x0B09 a detail-tape dump (or journal day) not read whole or refused by the journal; 0x0B01 the Ato COTEPE file of KORVA_Separar_AtoCOTEPE() and its kin not read, or not one it can cut |
 * | 12 | 0x0C01 and 0x0C02 the start or end of a counter range (Z counter or COO) that is not a number within its limits |
 * | 13 | 0x0D00 the root folder, or a folder on the way to a file of the library's under it, refused (see File locations): a relative NORVANE_ROOT, XDG_DATA_HOME or HOME, no home at all, a folder of another user, or one that others may write. Every call that needed a file there records it (a files run, the port's opening, which looks for \<root\>/dev/COMn), with 0 in the other four values when it sent nothing to the printer; the calls that leave the record as they found it (KORVA_Log() among them) do not. The day log, under the root, cannot say why: standard error gets one line per process naming the folder and the rule ("norvane: Pasta <folder> recusada: <why>; ...") |
 *
 * Texts longer than their field are cut where the function says so (the first characters go out,
 * the rest is dropped, nothing is refused); elsewhere a text too long for its field is refused with
 * class 7 and nothing is sent.
 *
 * A function that fails writes no partial file under its final name: files are written under a
 * temporary name and renamed into place only when complete. Output buffers are written within the
 * size given on each function; texts are single-byte Windows-1252 and zero-terminated. An input
 * text is never written to (const char*). An output marked holding a text must hold a terminated
 * text when it is handed in, because the call logs or extends it.
 *
 * A download or file run that fails returns 1 and records why, with a log line naming the reason: a
 * block the printer refuses leaves its return code; silence or a short block a link result (6; 12
 * for a reply cut short, or 11 where the link itself finds a field missing; 9 when a download
 * passes its request bound: a whole detail-tape dump, or a range reading that keeps answering
 * without data); a destination that cannot be written 8 x 256 + its argument (0x0801, ...); a
 * caller's dump refused, or not read whole, 0x0B08 or 0x0B09; an output that could not be made
 * 0x0807. A run's outputs are named together, only once every one is whole: a cut dump, a full
 * disk, a temporary deleted under the run or a kill leaves every earlier output byte for byte; a
 * link, a folder or another user's file at any output name refuses the run before anything is
 * named. A kill in the moment of naming can leave some outputs new and the others earlier, each
 * whole; running the call again makes the whole set. What a killed run leaves (its working folder,
 * its temporaries) is removed by the next run of the same printer, prefix or destination: only the
 * library's own names, this user's, never through a link, and never while the run that made them
 * lives.
 *
 * A call whose journal write failed (a full disk, a temp_ctp.lck not this user's regular file) or
 * whose record the journal refused (a payment form not in the printer's table, an item without
 * description, a 21st payment, a full item table, a total beyond 64 bits, an item sold with a T or
 * S tax code whose rate the printer's table did not give right after the sale) keeps the printer's
 * result, since the printer did print and a sale or a Z must not be repeated, and records parameter
 * error 0x0800 with a log line. The journal's day is then marked inconsistent, and the first
 * document of the next day sets aside a day the printer has reduced since; an inconsistent day's
 * journal cannot give its files (the generation refuses it, the day file stays as it was): make
 * that day's files from the printer's memories instead, with KORVA_Obter_Dados_MF_MFD() for its
 * dates or KORVA_Obter_Dados_Arquivos_MF_MFD() from dumps taken with
 * KORVA_Obter_Arquivos_Binarios().
 *
 * The journal records only values the printer gave. A query a fiscal ticket's record needs that is
 * refused or stays busy (the clock and the counters after the opening, the rounding mode after a
 * sale, the subtotal before a payment or a subtotal adjustment, the payment table after it) leaves
 * the call's result as it was and is asked again at the ticket's next call or at the Z; a subtotal
 * refused before an adjustment by value is the printer's subtotal after it with the adjustment
 * taken back, never the later one as it stands. A sale, discount, surcharge, item cancel, payment,
 * close, ticket opening or cancellation that gave 28 is journaled as done or not once the printer's
 * subtotal, document state or last document tells, without sending it again; a close that gave 28
 * takes the coupon's net total from its subtotal, discount and surcharge as the journal holds them.
 * The state and subtotal read before a ticket cancellation, a non-fiscal value's totaliser, and
 * what a non-fiscal document's record needs after its close (its date, kind and counters) are asked
 * once more when refused. What the printer still does not tell then costs the day its files as a
 * refused record does: that call records 0x0800 with a log line naming what is missing, and the Z's
 * temp_ctp.log names it after "Arquivo de dados corrompido". A payment repeated after a 28 leaves
 * the close unable to tell whether the first was made: do not repeat one. A call whose command the
 * printer carried out keeps the result 0 when a query after it fails (the counters of the status
 * corrections, the firmware build after a ticket cancellation): parameter error 0x0800 and a log
 * line tell it.
 *
 * A Z reduction the printer made returns 0 with its reduction number, also when the counters read
 * after it are refused or stay busy (the number is then the counter read before it plus one), and
 * tells what the library could not read or do of its own around it: parameter error 0x0800 beside
 * the last exchange's words, a day-log line, and for each automatic file switched on that was not
 * made one line in temp_ctp.log of the printer's folder naming the day and why (a query around the
 * reduction that failed, the fiscal-memory increment temp_mf_inc.bin not brought up to date or not
 * this user's regular file, a day the journal refuses, a file that must be signed and was not: it
 * never takes its name unsigned). What can still be read after the reduction is read then (the
 * counters, the clock, its date and grand total) and the files are made; the day's totals cannot,
 * since the reduction zeroes them, and without them the day's files are made from the printer's
 * memories as above. LReductionData.dat not written is told in the day log and, for its day, in
 * temp_ctp.log ("Arquivo LReductionData.dat n\xE3o gravado. Dia DD/MM/AAAA: <why>"), apart from the
 * day's files, which may still be made.
 *
 * Before a Z makes any file from the journal, it holds the journal's day on its own, document by
 * document: a closed fiscal coupon's subtotal is its items' net totals (the wholly cancelled ones
 * left out), its net total is its subtotal less its discount plus its surcharge, and what was paid
 * covers it; a non-fiscal voucher's subtotal is its values'; no document is left neither closed nor
 * cancelled. A ticket left open when the Z runs is settled from the printer: a reduction the
 * printer makes over it cancelled it, and the journal records it cancelled with the subtotal the
 * printer gave before the Z. Then the day against the printer's own figures read for the reduction:
 * the COO of the day's last document (no journal document after it), the CCF of the last fiscal
 * coupon (every coupon of the day in the journal, none missing between), the sum of the coupons'
 * net totals against the printer's gross sale less its cancellations and discounts, the day's gross
 * sales, cancellations, discounts and surcharges (fiscal and non-fiscal), and the day's total of
 * every payment form of the printer's table (an entry the printer refuses is a query that failed).
 * A day that does not hold, or that was marked inconsistent during the day, makes none of its
 * files: the Z keeps its result, records parameter error 0x0800, and the day log and temp_ctp.log
 * name the first document and figure ("Jornada n\xE3o se sustenta: Cupom fiscal COO 000124 (CCF
 * 000024): subtotal 27,02, soma dos itens 29,02", "Jornada n\xE3o confere com a impressora:
 * Acr\xE9scimos: jornada 0,00, impressora 0,05") and point to KORVA_Obter_Dados_MF_MFD(); the day
 * is set aside marked, so that no later generation makes a file of it. Every message of
 * temp_ctp.log is one line (CR LF) naming its day ("Dia DD/MM/AAAA"; "Dia sem abertura" for a
 * journal whose day the printer never opened; "Dia de data n\xE3o lida" for a day the printer
 * opened whose last-document query then failed).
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
 * the same file, from this process or another, never mixes its records into the first one's: it is
 * refused at once with the class 8 code of the prefix or, for a download, of the destination it met
 * (see Error model). Two processes that drive two printers each get exactly what they would get
 * alone: each run's working files live in a folder of its own, removed on every exit. A serial port
 * is used by one process at a time.
 */

/** @page file_locations File locations
 *
 * Everything the library keeps lives under one root folder: $NORVANE_ROOT when it is set, else
 * ${XDG_DATA_HOME:-$HOME/.local/share}/norvane. Paths keep the printer's own form in arguments,
 * settings and logs: a leading \\ is the root, X:\\ is \<root\>/X/, every \\ is a folder separator,
 * and a name with no leading \\, no drive and no leading / is relative to the root. A path that
 * begins with / is a host path used as it is; nothing else leaves the root. Every such name a
 * caller gave (an argument, a setting such as EadKeyFile, the cheque folder, an output prefix, and
 * what a call makes beside a file it was given), to read or to write, is walked once from /, one
 * name at a time: where users other than a folder's owner and root may write it, each name found in
 * it must be the user's or root's, a link on the way is followed only when it is the user's or
 * root's, ".." reaches the folder the walk came through or one judged as a name of its parent, and
 * a link at a file's own name is never followed; the call then reaches the file only through what
 * the walk found (the folder held for the rest of the call), never through the name again.
 *
 * The root must be an absolute path, and it and every folder on the way to a file under it the
 * user's (above the root: the user's or root's) with no other user allowed to write: a group write
 * passes only for the user's private group (the user's primary group, named as the user, with no
 * other member, and no other user's primary group), and above the root a shared folder with the
 * sticky bit (/tmp) passes. A link on the way is followed only when it is the user's or root's, and
 * every real folder it passes is judged, from /. A root or folder that fails is not used at all
 * (see Error model, class 13).
 *
 * Under the root: Norvane.xml, the settings (or, when it cannot be used, Registry/, one file per
 * settings key); CF/Korva/Norvane/DataFiles/, the data folder (the Path setting), with
 * LogEvent.txt, a Temp/ folder and one folder per printer named after its serial number (its own
 * Temp/ and the recovery marker process.txt); the library log kolog_NN.txt (NN the day of the
 * month) and temp.txt in the folder given to KORVA_Log(), or in CF/ itself when the Log setting
 * switched the log on at load (see Day log and settings); keys/ead_private.pem, the private key of
 * the EAD signatures (setting EadKeyFile), keys/ds_private.pem, the key of the DS-key block
 * (setting DsKeyFile), and keys/journal.mask, the journal's integrity mask, made on first use.
 * Keys, journals, logs and working files are readable by their owner only (0600 in 0700 folders);
 * without a key, signing fails with result 1 and a log line. Serial port COMn is \<root\>/dev/COMn
 * when that exists (for example a link to /dev/ttyUSB0), else /dev/ttyS(n-1).
 */

/** @page status_words Status words, printer data and counters
 *
 * KORVA_Obter_Estado_ImpressoraEX() writes each status word as sixteen characters 0 or 1, bit 15
 * first. The library reads the bits below; the others are the printer's own and are passed on as
 * the printer answers them.
 *
 * | Printer status word | What it tells the library |
 * |---|---|
 * | 0x0002 or 0x2000 | a printing problem: with the status corrections of KORVA_Serial_Configura_Comm_Timeout() on, a report that failed to print gives 28 (try again), and an invalid-sequence answer of the state query (return code 0101 or 0102) with 0x0002 set becomes the record's return code |
 * | 0x0020 or 0x0040 | the paper: with the status corrections on, return code 0304 (out of paper) is reported as 0306 (paper load or eject error) |
 * | 0x0080, 0x0100, 0x0200 | the slip station is at work; the slip operations wait while any is set |
 * | 0x0200 | on firmware builds 244 to 268 also: a document is open (the document-state query then gives 1 with return code 0102) |
 * | 0xFFFF | with the fiscal status word also 0xFFFF: the printer lost its state; the library copies the printer's command log into LogEvent.txt |
 *
 * | Fiscal status word | What it tells the library |
 * |---|---|
 * | bits 3 to 0 | the open document: 0 none, 1 a fiscal ticket, 2, 3 or 4 the printer's other documents (KORVA_Obter_Estado_Cupom() gives 02 to 04), 8 a non-fiscal document |
 * | bits 15 to 4 | the printer's own; the library passes them on |
 *
 * KORVA_Obter_Dados_Impressora() gives the printer's identity as 108 characters:
 *
 * | Characters | Field |
 * |---|---|
 * | 1 to 20 | serial number (the name of the printer's folder, leading blanks removed) |
 * | 21 to 40 | second identification field, as the printer answers it (not read by the library) |
 * | 41 to 60 | third identification field, as the printer answers it (not read by the library) |
 * | 61 to 80 | model name |
 * | 81 to 100 | fifth identification field, as the printer answers it (not read by the library) |
 * | 101 to 108 | firmware version text (for example 01.00.05) |
 *
 * KORVA_Obter_Contadores() gives fourteen counters of six digits, 84 characters, in this order:
 *
 * | Counter | Characters | Name |
 * |---|---|---|
 * | 1 | 1 to 6 | COO: document counter, the number of every document |
 * | 2 | 7 to 12 | CRZ: Z-reduction counter |
 * | 3 | 13 to 18 | CRO: restart-of-operation counter |
 * | 4 | 19 to 24 | GNF: general non-fiscal operation counter |
 * | 5 | 25 to 30 | CDC: credit or debit voucher counter |
 * | 6 | 31 to 36 | NFC: cancelled non-fiscal voucher counter |
 * | 7 | 37 to 42 | GRG: management report counter |
 * | 8 | 43 to 48 | CCF: fiscal coupon counter |
 * | 9 | 49 to 54 | CFC: cancelled fiscal coupon counter |
 * | 10 | 55 to 60 | CFD: detail-tape counter |
 * | 11 to 14 | 61 to 84 | the printer's further counters, in its order; the library names none of them (the last four digits of counter 12 are printed at the foot of the saved X reading) |
 */

/** @page day_log_and_settings Day log and settings
 *
 * The day log is off until it is switched on, by a call or by the settings. KORVA_Log(folder, mode)
 * switches it for the running program (mode 0 off, 1 every call, 2 only the calls that return
 * nonzero) and saves the mode in the Log setting; a program loaded with Log 1 or 2 in its settings
 * logs from its first call without calling KORVA_Log().
 *
 * To switch the log on without changing the program: set the Log element of \<root\>/Norvane.xml to
 * 1 (or 2) and start the program again; where there is no Norvane.xml, the settings live in the
 * registry file \<root\>/Registry/SOFTWARE/KORVA/Norvane.reg, one value a line: change the line
 * Log=dword:0 to Log=dword:1. Then the log goes to \<root\>/CF/kolog_NN.txt (NN the day of the
 * month: one file a day); a program that calls KORVA_Log("Logs", 1) logs into \<root\>/CF/Logs/
 * instead (a folder name without \\CF\\ in front gets it). The files are readable by their owner
 * only (0600 in a 0700 folder): they hold the calls' arguments, customers' data included.
 *
 * What is written: each call's name line (HLI) and arguments, its exchanges with the printer and
 * its result line (HLO), except for the functions that write no line. Those are
 * KORVA_Verificar_Assinatura_Digital(), KORVA_Log(), KORVA_Log_Line() (it writes the caller's line
 * only), KORVA_OCX_Log(), KORVA_Leitura_MF_Binaria(), KORVA_Leitura_MFD(),
 * KORVA_Get_Firmware_Build(), KORVA_Get_DS_Key(), KORVA_Obter_Mensagem_Erro(),
 * KORVA_Display_Antiga(), KORVA_Display_Antiga2(), KORVA_Display_Antiga3(), the KORVA_Scanner_
 * functions of the image scanner, KORVA_Open_Scanner_Port(), KORVA_Close_Scanner_Port() and the
 * other functions of the symbol reader (KORVA_Initialize_Aztec_Interface() to
 * KORVA_Is_Scanner_Data_Available()), KORVA_Set_Printer_Type(), the firmware downloads
 * (KORVA_Download_Firmware(), KORVA_Inicia_Download_Firmware_DS(), KORVA_Download_Firmware_DS())
 * and KORVA_Obter_Binario_MFD(); their entries say so.
 *
 * The settings: \<root\>/Norvane.xml, elements KORVA, then FISCAL, then one element per setting;
 * the library reads the file when it loads, saves a changed setting into its element when the
 * element is there (as the element's text; comments inside it stay), and never makes the file or
 * adds an element but one: a file whose Version is missing or not 100 gets
 * \<Version\>100\</Version\> once, and nothing else changes. An element whose text is not a number
 * where the setting is one stays as written and is read as the number its leading digits give
 * (\<Port\>COM3\</Port\> and \<CAT52\>sim\</CAT52\> as 0); the load logs one line naming it with
 * its text and the number read. Without the file, or with one the library cannot or will not read
 * (not XML, empty, UTF-16, a link, another user's file, no FISCAL element inside KORVA), the
 * registry file above is the store, made with every value on first use; for a file passed over the
 * load logs one line naming it and why. Each element is read wherever it stands, in any order,
 * among these: Version, CAT52, EAD, Log, MG_MinasLegal, PAFECF, Path, RJ_CupomMania, RJ_SSER_16,
 * SINTEGRA, SpreadDownload, FlagKO, HorariodeVerao, Port, PortAuto, RZ_Automatica, Speed,
 * NaoCompactarLog, BlockRegister, EmulaCMC7, TrocaTabelaPgto, SetLocaleParcial, EfetuaReset,
 * DesabilitaSleepGaveta, TabelaNaoFiscal, EMAIL, COPIAREDE, AUTENTICA_PARCELAS, EadKeyFile and
 * DsKeyFile (the elements inside EMAIL, COPIAREDE and each PARCELA too, in any order). Of an
 * element written twice (two PARCELA rows of one NUMERO too), the first copy is read and a changed
 * setting saved into it; the other is not read, and the load logs one line naming it ("Norvane.xml:
 * elemento Port ignorado: repetido"; the line waits for the log when the settings leave it off). A
 * setting that cannot be saved (its element holds other elements, the file cannot be replaced)
 * lives in memory for the session, and the log says why. Each setting, its default and what it
 * does:
 *
 * | Element | Default | Meaning |
 * |---|---|---|
 * | Version | 100 | the file's version |
 * | Log | 0 | the day log: 0 off, 1 every call, 2 the calls that return nonzero |
 * | Path | \\CF\\Korva\\Norvane\\DataFiles\\ | the data folder (printer folders, LogEvent.txt) |
 * | Port, Speed | 0, 0 | the printer's port number and speed, saved by the port detection |
 * | PortAuto | 0 | 1: KORVA_Serial_Abrir_Porta() detects the port first |
 * | CAT52, PAFECF, SINTEGRA, RJ_SSER_16 | 0 | the automatic files after the Z reduction; every session starts with CAT52 on and the others off whatever is stored |
 * | EAD | 0 | 1: the Ato COTEPE and mirror files of the memory and file runs and the readings saved to file are signed (key file EadKeyFile); never the Z's automatic files (the RJ SSER 16 .TXT is signed whatever EAD, when the PAF-ECF or Sintegra file is on too and the journal's integrity tag holds) |
 * | SpreadDownload | 0 | 1: the segmented detail-tape download |
 * | HorariodeVerao | 0 | the daylight saving state the last Z reduction or setting left |
 * | RZ_Automatica | 0 | the automatic Z reduction state |
 * | RJ_CupomMania, MG_MinasLegal | 0 | 1: the Cupom Mania or Minas Legal line in the ticket message |
 * | FlagKO | 0 | line spacing, 0 to 3 |
 * | EmulaCMC7 | 0 | 1: the cheque reading in CMC7 form |
 * | TrocaTabelaPgto | 1 | 1: the payment table is exchanged when a credit or debit voucher opens; a stored 0 keeps it off |
 * | EfetuaReset | 0 | N above 0: the next Z reductions run the reset sequence (N - 1 times more) |
 * | DesabilitaSleepGaveta | 0 | 1: the cash drawer opens without its pause |
 * | NaoCompactarLog, SetLocaleParcial, TabelaNaoFiscal, BlockRegister | 0 | kept; nothing in the library acts on them |
 * | EadKeyFile | \\keys\\ead_private.pem | the private key of the EAD signatures |
 * | DsKeyFile | \\keys\\ds_private.pem | the key of the signed DS-key block |
 *
 * The FISCAL element may also hold EMAIL (ServidorSMTP, Port, UserNameLogin, Senha,
 * RequerAutenticacao, EmailFrom, EmailTo; the Senha element's text is never read), COPIAREDE
 * (CAMINHO) and AUTENTICA_PARCELAS (PARCELA rows of NUMERO, PAGAMENTO, EXPULSAR, ATRASO): the
 * library reads them all, and only the instalment rows act, on KORVA_Autenticar_Imprimir_Parcela().
 * A small file:
 *
 * ~~~
 * <?xml version="1.0" encoding="utf-8"?>
 * <KORVA>
 *   <FISCAL>
 *     <Version>100</Version>
 *     <Log>1</Log>
 *     <Path>\CF\Korva\Norvane\DataFiles\</Path>
 *     <Port>1</Port>
 *     <PortAuto>0</PortAuto>
 *     <Speed>115200</Speed>
 *   </FISCAL>
 * </KORVA>
 * ~~~
 */

/** @name Log, settings switches and signatures
 */
/** @{ */

/** Verifies the EAD signature line at the end of a file with the key of the EAD signatures (setting
 * EadKeyFile).
 *
 * @param[in] iKind What is checked: 1, a file signed with an EAD line; any other value returns 1.
 * @param[in] szFile Path of the signed file (see File locations).
 * @return 0 when the file's EAD line is a valid signature of its content; 1 when it is not, the
 *     file or the key cannot be read or iKind is not 1; the nonzero value of a failed begin step.
 * @par After a failure
 * Unchanged by the check itself; a failed begin step leaves its own cause. The call writes no log
 * line.
 */
int KORVA_Verificar_Assinatura_Digital(int iKind, const char* szFile);
/** Another name of KORVA_Verificar_Assinatura_Digital(), the same function.
 * @copydetails KORVA_Verificar_Assinatura_Digital */
int KORVA_VerificarAssinaturaDigital(int iKind, const char* szFile);
/** Another name of KORVA_Verificar_Assinatura_Digital(), the same function.
 * @copydetails KORVA_Verificar_Assinatura_Digital */
int KORVA_Verify_Digital_Signature(int iKind, const char* szFile);

/** Switches the library log on or off and chooses its folder.
 *
 * @param[in] szFolder Folder of the log, in the library's path form; \\CF\\ is put in front of a
 *     relative name and the folder is created; empty uses the data folder.
 * @param[in] iMode 0 off; 1 every call; 2 only the calls that return nonzero (the others' lines are
 *     dropped); 1000 or 2000 as 1 or 2 without the banner and the settings dump. The mode is saved
 *     in the Log setting (1000 and 2000 as 1 and 2), which switches the log on when the library
 *     next loads (see Day log and settings).
 * @return 0 when the log is set up; 1 for a mode not in that list (the folder is prepared all the
 *     same and logging stays as it was).
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Log(const char* szFolder, int iMode);
/** Another name of KORVA_Log(), the same function.
 * @copydetails KORVA_Log */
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
/** Another name of KORVA_Log_Line(), the same function.
 * @copydetails KORVA_Log_Line */
int KORVA_LogLine(const char* szLine);

/** Switches the segmented detail-tape download (a cache file extended download by download) on or
 * off.
 *
 * @param[in] iOn 1 on, 0 off; saved in the settings.
 * @return 0 when the switch is stored; the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of the operation's own: the parameter error is cleared, as every call that logs clears
 * it; the other four values hold what the previous call left there, or what the begin step's
 * exchanges (the first call's set-up) or its failure wrote.
 */
int KORVA_Download_Segmentado_MFD(int iOn);
/** Another name of KORVA_Download_Segmentado_MFD(), the same function.
 * @copydetails KORVA_Download_Segmentado_MFD */
int KORVA_MFD_Spread_Download(int iOn);

/** Switches the segmented detail-tape download on or off; the same as
 * KORVA_Download_Segmentado_MFD() under the name of the configuration group.
 *
 * @param[in] iOn 1 on, 0 off; saved in the settings.
 * @return 0 when the switch is stored; the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of the operation's own: the parameter error is cleared, as every call that logs clears
 * it; the other four values hold what the previous call left there, or what the begin step's
 * exchanges (the first call's set-up) or its failure wrote.
 */
int KORVA_Config_Download_Segmentado_MFD(int iOn);
/** Another name of KORVA_Config_Download_Segmentado_MFD(), the same function.
 * @copydetails KORVA_Config_Download_Segmentado_MFD */
int KORVA_ConfigDownloadSegmentMFD(int iOn);
/** Another name of KORVA_Config_Download_Segmentado_MFD(), the same function.
 * @copydetails KORVA_Config_Download_Segmentado_MFD */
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
/** Another name of KORVA_Config_Ajusta_Binario_Segmentado(), the same function.
 * @copydetails KORVA_Config_Ajusta_Binario_Segmentado */
int KORVA_Config_Ajust_Spread_Binary(void);

/** Switches the automatic CAT52 files (the journal of issued documents that feeds them) on or off.
 *
 * @param[in] iOn 1 on, 0 off; saved in the CAT52 setting. A freshly loaded library starts with
 *     CAT52 on whatever the settings hold.
 * @return 0 always.
 * @par After a failure
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 */
int KORVA_Config_Habilita_CAT52_Auto(int iOn);
/** Another name of KORVA_Config_Habilita_CAT52_Auto(), the same function.
 * @copydetails KORVA_Config_Habilita_CAT52_Auto */
int KORVA_Config_Enable_CAT52_Auto(int iOn);

/** Switches the automatic files of Rio de Janeiro's SSER 16 resolution on or off.
 *
 * @param[in] iOn 1 on, 0 off; saved in the RJ_SSER_16 setting. A freshly loaded library starts with
 *     it off.
 * @return 0 always.
 * @par After a failure
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 */
int KORVA_Config_Habilita_RJSSER16_Auto(int iOn);
/** Another name of KORVA_Config_Habilita_RJSSER16_Auto(), the same function.
 * @copydetails KORVA_Config_Habilita_RJSSER16_Auto */
int KORVA_ConfigHabilitaRJSSER16Auto(int iOn);
/** Another name of KORVA_Config_Habilita_RJSSER16_Auto(), the same function.
 * @copydetails KORVA_Config_Habilita_RJSSER16_Auto */
int KORVA_Config_Enable_RJSSER16_Auto(int iOn);

/** Switches the Cupom Mania message printed on fiscal tickets on or off.
 *
 * @param[in] iOn 1 on, 0 off; saved in the settings.
 * @return 0 always.
 * @par After a failure
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 */
int KORVA_Config_Habilita_Mensagem_Cupom_Mania(int iOn);
/** Another name of KORVA_Config_Habilita_Mensagem_Cupom_Mania(), the same function.
 * @copydetails KORVA_Config_Habilita_Mensagem_Cupom_Mania */
int KORVA_ConfigHabilitaMsgCpomMania(int iOn);
/** Another name of KORVA_Config_Habilita_Mensagem_Cupom_Mania(), the same function.
 * @copydetails KORVA_Config_Habilita_Mensagem_Cupom_Mania */
int KORVA_Config_Enable_Cupom_Mania_Message(int iOn);

/** Switches the Minas Legal message printed on fiscal tickets on or off.
 *
 * @param[in] iOn 1 on, 0 off; saved in the settings.
 * @return 0 always.
 * @par After a failure
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 */
int KORVA_Config_Habilita_Mensagem_Minas_Legal(int iOn);
/** Another name of KORVA_Config_Habilita_Mensagem_Minas_Legal(), the same function.
 * @copydetails KORVA_Config_Habilita_Mensagem_Minas_Legal */
int KORVA_ConfigHabilitaMsgMinasLeg(int iOn);
/** Another name of KORVA_Config_Habilita_Mensagem_Minas_Legal(), the same function.
 * @copydetails KORVA_Config_Habilita_Mensagem_Minas_Legal */
int KORVA_Config_Enable_Minas_Legal_Message(int iOn);

/** Switches the automatic PAF-ECF files (the journal of issued documents that feeds them) on or
 * off.
 *
 * @param[in] iOn 1 on, 0 off; saved in the PAFECF setting. A freshly loaded library starts with it
 *     off.
 * @return 0 always.
 * @par After a failure
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 */
int KORVA_Config_Habilita_PAFECF_Auto(int iOn);
/** Another name of KORVA_Config_Habilita_PAFECF_Auto(), the same function.
 * @copydetails KORVA_Config_Habilita_PAFECF_Auto */
int KORVA_ConfigHabilitaPAFECFAuto(int iOn);
/** Another name of KORVA_Config_Habilita_PAFECF_Auto(), the same function.
 * @copydetails KORVA_Config_Habilita_PAFECF_Auto */
int KORVA_Config_Enable_PAFECF_Auto(int iOn);

/** Switches the automatic Sintegra files (the journal of issued documents that feeds them) on or
 * off.
 *
 * @param[in] iOn 1 on, 0 off; saved in the SINTEGRA setting. A freshly loaded library starts with
 *     it off.
 * @return 0 always.
 * @par After a failure
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 */
int KORVA_Config_Habilita_Sintegra_Auto(int iOn);
/** Another name of KORVA_Config_Habilita_Sintegra_Auto(), the same function.
 * @copydetails KORVA_Config_Habilita_Sintegra_Auto */
int KORVA_ConfigHabilitaSintegraAuto(int iOn);
/** Another name of KORVA_Config_Habilita_Sintegra_Auto(), the same function.
 * @copydetails KORVA_Config_Habilita_Sintegra_Auto */
int KORVA_Config_Enable_Sintegra_Auto(int iOn);

/** Switches the CMC7 emulation of the cheque reader on or off.
 *
 * @param[in] iOn 1 on, 0 off; saved in the EmulaCMC7 setting.
 * @return 0 always.
 * @par After a failure
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 */
int KORVA_Config_Habilita_Emula_CMC7(int iOn);
/** Another name of KORVA_Config_Habilita_Emula_CMC7(), the same function.
 * @copydetails KORVA_Config_Habilita_Emula_CMC7 */
int KORVAConfigHabilitaEmulaCMC7(int iOn);
/** Another name of KORVA_Config_Habilita_Emula_CMC7(), the same function.
 * @copydetails KORVA_Config_Habilita_Emula_CMC7 */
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
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 */
int KORVA_Sys_Informar_Handle_Janela(void* hWindow);
/** Another name of KORVA_Sys_Informar_Handle_Janela(), the same function.
 * @copydetails KORVA_Sys_Informar_Handle_Janela */
int KORVA_Informar_Handle_Janela(void* hWindow);
/** Another name of KORVA_Sys_Informar_Handle_Janela(), the same function.
 * @copydetails KORVA_Sys_Informar_Handle_Janela */
int KORVA_Set_Window_Handle(void* hWindow);

/** Repaints the window given to KORVA_Sys_Informar_Handle_Janela(); nothing on Linux.
 *
 * @return 0 always.
 * @par After a failure
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 */
int KORVA_Sys_Atualizar_Janela(void);
/** Another name of KORVA_Sys_Atualizar_Janela(), the same function.
 * @copydetails KORVA_Sys_Atualizar_Janela */
int KORVA_Atualizar_Janela(void);
/** Another name of KORVA_Sys_Atualizar_Janela(), the same function.
 * @copydetails KORVA_Sys_Atualizar_Janela */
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
/** Another name of KORVA_Sys_Aguardar_Arquivo(), the same function.
 * @copydetails KORVA_Sys_Aguardar_Arquivo */
int KORVA_Aguardar_Arquivo(const char* szFile, int iLimitSeconds, int bUnused, int bNoWait);
/** Another name of KORVA_Sys_Aguardar_Arquivo(), the same function.
 * @copydetails KORVA_Sys_Aguardar_Arquivo */
int KORVA_Wait_File(const char* szFile, int iLimitSeconds, int bUnused, int bNoWait);

/** Kept for callers that block keyboard and mouse input during a call; does nothing on Linux.
 *
 * @param[in] bBlock Any value; logged as T or F.
 * @return 0 always.
 * @par After a failure
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 */
int KORVA_Sys_Bloquear_Entradas(int bBlock);
/** Another name of KORVA_Sys_Bloquear_Entradas(), the same function.
 * @copydetails KORVA_Sys_Bloquear_Entradas */
int KORVA_Bloquear_Entradas(int bBlock);
/** Another name of KORVA_Sys_Bloquear_Entradas(), the same function.
 * @copydetails KORVA_Sys_Bloquear_Entradas */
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
 * @param[in] szLine The command line: code and extension word of four hexadecimal digits each and
 *     fields of whole pairs of hexadecimal digits, separated by |, at most 20 items and 4096
 *     characters; tabs and line feeds in it are left out. A line whose first character is / or ; is
 *     a comment and sends nothing; no other comment form is taken (a line beginning with \# is
 *     refused). A line that is null (0x0101), empty (0x0601) or not of this form (0x0701) is
 *     refused before anything is sent, a log line saying why.
 * @return 0 when the printer carried out the command (or for a comment line); 1 when it did not or
 *     the line was refused.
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
/** Another name of KORVA_Send_From_FileEXX(), the same function.
 * @copydetails KORVA_Send_From_FileEXX */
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
/** Another name of KORVA_Serial_Abrir_Fechar_Porta_CMD(), the same function.
 * @copydetails KORVA_Serial_Abrir_Fechar_Porta_CMD */
int KORVA_Open_Close_Serial_Port_CMD(int iSpeed, int iPort);
/** Another name of KORVA_Serial_Abrir_Fechar_Porta_CMD(), the same function.
 * @copydetails KORVA_Serial_Abrir_Fechar_Porta_CMD */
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
/** Another name of KORVA_Serial_Abrir_Porta(), the same function.
 * @copydetails KORVA_Serial_Abrir_Porta */
int KORVA_Abrir_Porta_Serial(int iSpeed, int iPort);
/** Another name of KORVA_Serial_Abrir_Porta(), the same function.
 * @copydetails KORVA_Serial_Abrir_Porta */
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
/** Another name of KORVA_Serial_Abrir_PortaAD(), the same function.
 * @copydetails KORVA_Serial_Abrir_PortaAD */
int KORVA_Abrir_Porta_SerialAD(char* szSpeed, char* szPort);
/** Another name of KORVA_Serial_Abrir_PortaAD(), the same function.
 * @copydetails KORVA_Serial_Abrir_PortaAD */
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
/** Another name of KORVA_Serial_Abrir_PortaADEX(), the same function.
 * @copydetails KORVA_Serial_Abrir_PortaADEX */
int KORVA_Abrir_Porta_SerialADEX(char* szSpeed, char* szPort);
/** Another name of KORVA_Serial_Abrir_PortaADEX(), the same function.
 * @copydetails KORVA_Serial_Abrir_PortaADEX */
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
/** Another name of KORVA_Serial_Abrir_PortaEx(), the same function.
 * @copydetails KORVA_Serial_Abrir_PortaEx */
int KORVA_Abrir_Porta_SerialEx(void);
/** Another name of KORVA_Serial_Abrir_PortaEx(), the same function.
 * @copydetails KORVA_Serial_Abrir_PortaEx */
int KORVA_Open_Serial_PortEx(void);

/** Detects the printer's port and speed and connects to it; the same as
 * KORVA_Serial_Abrir_PortaEx() under its own logged name.
 *
 * @return 0 when a printer was found and the port is open; 1 when not.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Serial_Abrir_PortaEX(void);
/** Another name of KORVA_Serial_Abrir_PortaEX(), the same function.
 * @copydetails KORVA_Serial_Abrir_PortaEX */
int KORVA_Open_Serial_PortEX(void);

/** Closes the printer's serial port; the open-and-close-per-command mode stays as it was.
 *
 * @return 0 when the port is closed; 1 when no port was open or closing failed.
 * @par After a failure
 * The outcome of the close in the link result (3 when no port was open), the reply words 0.
 */
int KORVA_Serial_Fechar_Porta(void);
/** Another name of KORVA_Serial_Fechar_Porta(), the same function.
 * @copydetails KORVA_Serial_Fechar_Porta */
int KORVA_Close_Serial_Port(void);
/** Another name of KORVA_Serial_Fechar_Porta(), the same function.
 * @copydetails KORVA_Serial_Fechar_Porta */
int KORVA_Fechar_Porta_Serial(void);

/** Reads the serial line's signals to see whether the printer is connected and on.
 *
 * @return 0 when the printer's line signals are present (or the simplified configuration is on);
 *     otherwise the link result itself: 25 when no port is open, 26 when the port's modem lines
 *     cannot be read, 8 when CTS and DSR are both off (printer off or cable out); 0 also after a
 *     probe nobody answered, while the port stays open.
 * @par After a failure
 * Nothing of its own: the result is the only report of the check. As every call that logs, it
 * clears the parameter error; the other four values stay as the previous call left them.
 */
int KORVA_Serial_Obter_Estado_Com(void);
/** Another name of KORVA_Serial_Obter_Estado_Com(), the same function.
 * @copydetails KORVA_Serial_Obter_Estado_Com */
int KORVA_Get_Comm_Status(void);
/** Another name of KORVA_Serial_Obter_Estado_Com(), the same function.
 * @copydetails KORVA_Serial_Obter_Estado_Com */
int KORVA_Obter_Status_Comunicacao(void);

/** Sets the link's simplified configuration.
 *
 * @param[in] iMode The configuration byte; only the low 8 bits count.
 * @return 0 always.
 * @par After a failure
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 */
int KORVA_Serial_Config_Simplificada(int iMode);

/** Sets how long the link keeps waiting while the printer answers busy, and switches on the status
 * corrections of the state queries and fiscal reports (a busy printer gives 28).
 *
 * @param[in] iEnable 1 on with the four limits, 0 off (limits 0); any other value changes nothing.
 * @param[in] iLimit1 First busy-frame limit (count of busy replies accepted): used once, by the
 *     counters query that follows a Z reduction, in place of its own.
 * @param[in] iLimit2 Second busy-frame limit: the fiscal-memory reading (command 0910).
 * @param[in] iLimit3 Third busy-frame limit: the commands 0001 (the state query), 0502, 0507, 050C,
 *     0522, 0540, 0570, 0572, 0585, 0701, 0702, 0754, 0802 (the X reading), 0903, 0904, 0906, 0907
 *     (the counters), 0908, 090B, 090C, 0A01, 0A03, 0A04, 0A05, 0A06, 0A07, 0A0A, 0A12, 0A15, 0A18,
 *     0A20, 0A22, 0A23, 0E01, 0E02, 0E03, 0E06, 0E0B, 0E10, 0E15, 0E16, 0E17, 0E18, 0E1A, 0E30 and
 *     0E32 (the day log's frame dumps show the commands of each call).
 * @param[in] iLimit4 Fourth busy-frame limit: the sale of an item (command 0A02). A command none of
 *     the four governs (the printer's identity 0402, the tax-rate table 0542, the operator 0550 and
 *     0551, the drawer 0707 and its state 0708, the clock setting 0501, the day opening 0805 and
 *     the Z reduction 0801 among them), and every command while the limits are off, waits while the
 *     printer answers busy, for up to 10 minutes; past them its exchange ends with link result 28.
 * @return 0 always; kept for this run only.
 * @par After a failure
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 */
int KORVA_Serial_Configura_Comm_Timeout(int iEnable, int iLimit1, int iLimit2, int iLimit3, int iLimit4);
/** Another name of KORVA_Serial_Configura_Comm_Timeout(), the same function.
 * @copydetails KORVA_Serial_Configura_Comm_Timeout */
int KORVA_Set_Comm_Timeout(int iEnable, int iLimit1, int iLimit2, int iLimit3, int iLimit4);

/** Chooses the paper-control variants of the credit and debit voucher commands.
 *
 * @param[in] iMode 1 on (the value at load), 0 off; any other value changes nothing; kept for this
 *     run only.
 * @return 0 always.
 * @par After a failure
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 */
int KORVA_Controle_Papel(int iMode);
/** Another name of KORVA_Controle_Papel(), the same function.
 * @copydetails KORVA_Controle_Papel */
int KORVA_Paper_Control(int iMode);

/** @} */

/** @name Fiscal ticket
 */
/** @{ */

/** Opens a fiscal ticket (cupom fiscal), with the consumer's data first when a consumer mode is
 * given.
 *
 * @param[in] szConsumerId Consumer's CPF or CNPJ, up to 20 characters (a longer text is cut to 20);
 *     used only with a consumer mode.
 * @param[in] szConsumerName Consumer's name, up to 30 characters (a longer one is cut to 30).
 * @param[in] szAddress1 Consumer's address, first line, up to 40 characters (a longer one is cut to
 *     40).
 * @param[in] szAddress2 Consumer's address, second line, up to 39 characters (a longer one is cut
 *     to 39).
 * @param[in] iConsumerMode 0 opens the ticket without consumer data; 1, 2 or 3 first sends the
 *     consumer data in that variant, as KORVA_Fiscal_Dados_Consumidor() does (see there what the
 *     three do), then opens the ticket.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Abrir_Cupom(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
/** Another name of KORVA_Fiscal_Abrir_Cupom(), the same function.
 * @copydetails KORVA_Fiscal_Abrir_Cupom */
int KORVA_Abrir_Cupom_Fiscal(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
/** Another name of KORVA_Fiscal_Abrir_Cupom(), the same function.
 * @copydetails KORVA_Fiscal_Abrir_Cupom */
int KORVA_Open_Fiscal_Ticket(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);

/** Sends the consumer's identification, name and address for the open fiscal ticket.
 *
 * @param[in] szConsumerId Consumer's CPF or CNPJ, up to 20 characters (a longer text is cut to 20);
 *     null is refused (257).
 * @param[in] szConsumerName Consumer's name, up to 30 characters (a longer one is cut to 30); null
 *     is refused (258).
 * @param[in] szAddress1 Consumer's address, first line, up to 40 characters (a longer one is cut to
 *     40); null is refused (259).
 * @param[in] szAddress2 Consumer's address, second line, up to 39 characters (a longer one is cut
 *     to 39); null is refused (260).
 * @param[in] iConsumerMode Which of the printer's three consumer-data variants is sent: 1, 2 or 3
 *     send the consumer command's variants 0000, 0001 and 0002, whose layout on paper the printer
 *     defines. In the automatic files' journal, mode 1 records no buyer for the document and modes
 *     2 and 3 record the name and the CPF or CNPJ as its buyer; any other value returns 1.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a consumer mode outside 1 to
 * 3 leaves the record as it was.
 */
int KORVA_Fiscal_Dados_Consumidor(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
/** Another name of KORVA_Fiscal_Dados_Consumidor(), the same function.
 * @copydetails KORVA_Fiscal_Dados_Consumidor */
int KORVA_Enviar_Dados_Usuario(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
/** Another name of KORVA_Fiscal_Dados_Consumidor(), the same function.
 * @copydetails KORVA_Fiscal_Dados_Consumidor */
int KORVA_Fiscal_Dados_Usuario(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
/** Another name of KORVA_Fiscal_Dados_Consumidor(), the same function.
 * @copydetails KORVA_Fiscal_Dados_Consumidor */
int KORVA_Send_Customer_Data(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);

/** Sells an item on the open fiscal ticket; while an automatic file is on, the journal records its
 * code, description and unit as the printer got them.
 *
 * @param[in] szCode Item code, up to 20 characters (a longer one is cut to its first 20); only
 *     letters and digits are kept.
 * @param[in] szDescription Description, up to 255 characters: a longer one is cut (a 399-character
 *     description goes out as its first 255); control characters and DEL (0x7F) are removed, and
 *     one made only of them is refused (0x0702: class 7, argument 2) and nothing is sent.
 * @param[in] szQuantity Quantity as digits only, up to 7 ("1500" with 3 decimals is 1,500); a
 *     longer text is refused (0x0703: class 7, argument 3) and nothing is sent; sent rescaled to
 *     the printer's quantity decimals, and refused the same way when that needs more than 7 digits
 *     ("9999999" with 0 decimals for a printer of 3).
 * @param[in] iQuantityDecimals Decimal places of szQuantity.
 * @param[in] szUnit Unit, up to 3 characters (a longer one is cut to 3), blanks, control characters
 *     and DEL removed; empty is "UN".
 * @param[in] szUnitPrice Unit price as digits only, up to 8 ("199" with 2 decimals is 1,99); a
 *     longer text is refused (0x0706: class 7, argument 6) and nothing is sent; sent rescaled to
 *     the printer's price decimals, and refused the same way when that needs more than 8 digits.
 * @param[in] iPriceDecimals Decimal places of szUnitPrice.
 * @param[in] szTaxCode Tax: the two-character code of a rate in the printer's table (see
 *     KORVA_Obter_Tabela_Aliquotas()); F, I or N (FS, IS, NS for services); or a rate in hundredths
 *     of a percent as four digits ("1800" is 18\%), looked up in the table (no such rate sends
 *     "ZZ").
 * @param[in] iItemMode Which of the printer's two sale-command variants is sent: 1 sends variant
 *     0000, any other value variant 0001; the printer defines what each does with the item.
 * @return 0 when the printer carried out the command; 1 when it did not (also when the printer
 *     stayed busy while the library read its decimal places, once per run, or its tax table, for a
 *     tax given as a rate); 28 when the printer stayed busy during the sale command itself: it may
 *     still carry the sale out, so before repeating it wait until a state query answers, then read
 *     the counters or the document state to see whether it took effect (see Error model); the
 *     nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a missing code, description,
 * unit or tax code gives class 1, an empty quantity or price class 6.
 */
int KORVA_Fiscal_Vender_Item(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode);
/** Another name of KORVA_Fiscal_Vender_Item(), the same function.
 * @copydetails KORVA_Fiscal_Vender_Item */
int KORVA_Sell_Item(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode);
/** Another name of KORVA_Fiscal_Vender_Item(), the same function.
 * @copydetails KORVA_Fiscal_Vender_Item */
int KORVA_Vender_Item(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode);

/** Sells an item with its decimal places, rounding and last-item flag sent to the printer as given.
 *
 * @param[in] szCode Item code, sent as given but for control characters and DEL (0x7F), which are
 *     removed.
 * @param[in] szDescription Description, up to 255 characters (a longer one is cut to its first
 *     255); control characters and DEL are removed, and one made only of them is refused (0x0702)
 *     and nothing is sent.
 * @param[in] szQuantity Quantity as digits only, sent as given.
 * @param[in] iQuantityDecimals Decimal places of szQuantity, one digit (0 to 9).
 * @param[in] szUnit Unit as for KORVA_Fiscal_Vender_Item().
 * @param[in] szUnitPrice Unit price as digits only, sent as given.
 * @param[in] iPriceDecimals Decimal places of szUnitPrice, one digit (0 to 9).
 * @param[in] szTaxCode Tax code as for KORVA_Fiscal_Vender_Item().
 * @param[in] iItemMode Which of the printer's two sale-command variants is sent: 1 sends variant
 *     0000, any other value variant 0001; the printer defines what each does with the item.
 * @param[in] iRoundingMode 2 rounds the item's total; any other value truncates it.
 * @param[in] iLastFlag 2 marks the last item; other values do not. On the printer family that lacks
 *     this command the sale goes through KORVA_Fiscal_Vender_ItemEX() with the end mark when this
 *     is not 0.
 * @return 0 when the printer carried out the command; 1 when it did not (also when the printer
 *     stayed busy while the library read its decimal places, once per run, or its tax table, for a
 *     tax given as a rate); 28 when the printer stayed busy during the sale command itself: it may
 *     still carry the sale out, so before repeating it wait until a state query answers, then read
 *     the counters or the document state to see whether it took effect (see Error model); the
 *     nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Vender_Item_AD(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode, int iRoundingMode, int iLastFlag);
/** Another name of KORVA_Fiscal_Vender_Item_AD(), the same function.
 * @copydetails KORVA_Fiscal_Vender_Item_AD */
int KORVA_Sell_Item_AD(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode, int iRoundingMode, int iLastFlag);

/** Sells an item, optionally marking the end of its description.
 *
 * @param[in] szCode Item code, as for KORVA_Fiscal_Vender_Item().
 * @param[in] szDescription Description as for KORVA_Fiscal_Vender_Item(); with bEndMark it is cut
 *     to 232 characters and, its control characters and DEL removed, ended with the byte 0x7F,
 *     which the journal does not record.
 * @param[in] szQuantity Quantity as digits only (see KORVA_Fiscal_Vender_Item()).
 * @param[in] iQuantityDecimals Decimal places of szQuantity.
 * @param[in] szUnit Unit as for KORVA_Fiscal_Vender_Item().
 * @param[in] szUnitPrice Unit price as digits only.
 * @param[in] iPriceDecimals Decimal places of szUnitPrice.
 * @param[in] szTaxCode Tax code as for KORVA_Fiscal_Vender_Item().
 * @param[in] iItemMode Which of the printer's two sale-command variants is sent: 1 sends variant
 *     0000, any other value variant 0001; the printer defines what each does with the item.
 * @param[in] bEndMark Nonzero appends the end mark 0x7F to the description.
 * @return 0 when the printer carried out the command; 1 when it did not (also when the printer
 *     stayed busy while the library read its decimal places, once per run, or its tax table, for a
 *     tax given as a rate); 28 when the printer stayed busy during the sale command itself: it may
 *     still carry the sale out, so before repeating it wait until a state query answers, then read
 *     the counters or the document state to see whether it took effect (see Error model); the
 *     nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Vender_ItemEX(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode, int bEndMark);
/** Another name of KORVA_Fiscal_Vender_ItemEX(), the same function.
 * @copydetails KORVA_Fiscal_Vender_ItemEX */
int KORVA_Sell_ItemEX(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode, int bEndMark);
/** Another name of KORVA_Fiscal_Vender_ItemEX(), the same function.
 * @copydetails KORVA_Fiscal_Vender_ItemEX */
int KORVA_Vender_ItemEX(const char* szCode, const char* szDescription, const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode, int bEndMark);

/** Reads the subtotal of the open fiscal ticket.
 *
 * @param[out] szSubTotal Output: the subtotal in cents, digits only (up to 13); null is refused
 *     (0x0101, nothing sent).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model); 1 with link result 9 when the printer's subtotal has more digits than 13
 *     (leading zeros aside), never a cut amount.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1); with no ticket open the return code is 0102.
 * @par Buffers
 * szSubTotal: at least 14 bytes.
 */
int KORVA_Fiscal_Obter_SubTotal(char* szSubTotal);
/** Another name of KORVA_Fiscal_Obter_SubTotal(), the same function.
 * @copydetails KORVA_Fiscal_Obter_SubTotal */
int KORVA_Fiscal_Ticket_SubTotal(char* szSubTotal);
/** Another name of KORVA_Fiscal_Obter_SubTotal(), the same function.
 * @copydetails KORVA_Fiscal_Obter_SubTotal */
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
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Pagamento(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szLine1, const char* szLine2);
/** Another name of KORVA_Fiscal_Pagamento(), the same function.
 * @copydetails KORVA_Fiscal_Pagamento */
int KORVA_Payment_Process(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szLine1, const char* szLine2);
/** Another name of KORVA_Fiscal_Pagamento(), the same function.
 * @copydetails KORVA_Fiscal_Pagamento */
int KORVA_Processo_Pagamento(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szLine1, const char* szLine2);

/** Gives a discount or surcharge on the last item sold.
 *
 * @param[in] szAmount Amount or percentage as digits only; a percentage is in the same form ("1000"
 *     with 2 decimals is 10,00\%); sent rescaled to 2 decimal places.
 * @param[in] iAmountDecimals Decimal places of the amount text ("150" with 2 is 1,50).
 * @param[in] bDiscount Nonzero for a discount (desconto), 0 for a surcharge (acrescimo).
 * @param[in] bPercentage Nonzero when the amount is a percentage, 0 when it is a value.
 * @return 0 when the printer carried out the command; 1 when it did not (also when the printer
 *     stayed busy while the library read its decimal places, once per run); 28 when the printer
 *     stayed busy during the command itself: it may still carry the command out, so before
 *     repeating it wait until a state query answers, then read the counters or the document state
 *     to see whether it took effect (see Error model); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; an empty amount gives 1537
 * (class 6).
 */
int KORVA_Fiscal_Desconto_Acrescimo_Item(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_Fiscal_Desconto_Acrescimo_Item(), the same function.
 * @copydetails KORVA_Fiscal_Desconto_Acrescimo_Item */
int KORVA_Desconto_Acrescimo_Item(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_Fiscal_Desconto_Acrescimo_Item(), the same function.
 * @copydetails KORVA_Fiscal_Desconto_Acrescimo_Item */
int KORVA_FiscalDescAcreItem(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_Fiscal_Desconto_Acrescimo_Item(), the same function.
 * @copydetails KORVA_Fiscal_Desconto_Acrescimo_Item */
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
 * @return 0 when the printer carried out the command; 1 when it did not (also when the printer
 *     stayed busy while the library read its decimal places, once per run); 28 when the printer
 *     stayed busy during the command itself: it may still carry the command out, so before
 *     repeating it wait until a state query answers, then read the counters or the document state
 *     to see whether it took effect (see Error model); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; an empty item or amount gives
 * class 6.
 */
int KORVA_Fiscal_Desconto_Acrescimo_ItemEX(const char* szItem, const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_Fiscal_Desconto_Acrescimo_ItemEX(), the same function.
 * @copydetails KORVA_Fiscal_Desconto_Acrescimo_ItemEX */
int KORVA_FiscalDescAcreItemEX(const char* szItem, const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_Fiscal_Desconto_Acrescimo_ItemEX(), the same function.
 * @copydetails KORVA_Fiscal_Desconto_Acrescimo_ItemEX */
int KORVA_Item_Discount_IncreaseEX(const char* szItem, const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);

/** Gives a discount or surcharge on the ticket's subtotal.
 *
 * @param[in] szAmount Amount or percentage as digits only; a percentage is in the same form ("1000"
 *     with 2 decimals is 10,00\%); sent rescaled to 2 decimal places.
 * @param[in] iAmountDecimals Decimal places of the amount text ("150" with 2 is 1,50).
 * @param[in] bDiscount Nonzero for a discount (desconto), 0 for a surcharge (acrescimo).
 * @param[in] bPercentage Nonzero when the amount is a percentage, 0 when it is a value.
 * @return 0 when the printer carried out the command; 1 when it did not (also when the printer
 *     stayed busy while the library read its decimal places, once per run); 28 when the printer
 *     stayed busy during the command itself: it may still carry the command out, so before
 *     repeating it wait until a state query answers, then read the counters or the document state
 *     to see whether it took effect (see Error model); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; an empty amount gives 1537
 * (class 6).
 */
int KORVA_Fiscal_Desconto_Acrescimo_Subtotal(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_Fiscal_Desconto_Acrescimo_Subtotal(), the same function.
 * @copydetails KORVA_Fiscal_Desconto_Acrescimo_Subtotal */
int KORVA_Desconto_Acrescimo_Subtotal(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_Fiscal_Desconto_Acrescimo_Subtotal(), the same function.
 * @copydetails KORVA_Fiscal_Desconto_Acrescimo_Subtotal */
int KORVA_FiscalDescAcreSubtot(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_Fiscal_Desconto_Acrescimo_Subtotal(), the same function.
 * @copydetails KORVA_Fiscal_Desconto_Acrescimo_Subtotal */
int KORVA_Ticket_Discount_Increase(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);

/** Cancels the open fiscal ticket, or the last one when none is open.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Cancelar_Cupom(void);
/** Another name of KORVA_Fiscal_Cancelar_Cupom(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Cupom */
int KORVA_Cancelar_Cupom(void);
/** Another name of KORVA_Fiscal_Cancelar_Cupom(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Cupom */
int KORVA_Void_Ticket(void);

/** Cancels the open or the last fiscal ticket, first checking which document is open or was issued
 * last.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; when the last document is not
 * a fiscal ticket the return code is the printer's refusal.
 */
int KORVA_Fiscal_Cancelar_CupomEX(void);
/** Another name of KORVA_Fiscal_Cancelar_CupomEX(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_CupomEX */
int KORVA_Cancelar_CupomEX(void);
/** Another name of KORVA_Fiscal_Cancelar_CupomEX(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_CupomEX */
int KORVA_Void_TicketEX(void);

/** Cancels an item of the open fiscal ticket.
 *
 * @param[in] szItem Item number of the open ticket as digits ("001"), as printed on it; null is
 *     refused (257).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Cancelar_Item(const char* szItem);
/** Another name of KORVA_Fiscal_Cancelar_Item(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Item */
int KORVA_Cancelar_Item(const char* szItem);
/** Another name of KORVA_Fiscal_Cancelar_Item(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Item */
int KORVA_Void_Item(const char* szItem);

/** Cancels the last item sold on the open fiscal ticket.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Cancelar_Ultimo_Item(void);
/** Another name of KORVA_Fiscal_Cancelar_Ultimo_Item(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Ultimo_Item */
int KORVA_Cancelar_Ultimo_Item(void);
/** Another name of KORVA_Fiscal_Cancelar_Ultimo_Item(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Ultimo_Item */
int KORVA_FiscalCancUltimoItem(void);
/** Another name of KORVA_Fiscal_Cancelar_Ultimo_Item(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Ultimo_Item */
int KORVA_Void_Last_Item(void);

/** Cancels the discount or the surcharge of the last item sold.
 *
 * @param[in] bDiscount Nonzero cancels the discount, 0 the surcharge.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item(int bDiscount);
/** Another name of KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item */
int KORVA_Cancelar_Desconto_Acrescimo_Item(int bDiscount);
/** Another name of KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item */
int KORVA_FiscalCancDescAcreItem(int bDiscount);
/** Another name of KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item */
int KORVA_Void_Item_Discount_Increase(int bDiscount);

/** Cancels the discount or the surcharge of a given item.
 *
 * @param[in] szItem Item number of the open ticket as digits ("001"), as printed on it; empty is
 *     the last item.
 * @param[in] bDiscount Nonzero cancels the discount, 0 the surcharge.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(const char* szItem, int bDiscount);
/** Another name of KORVA_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX */
int KORVA_FiscalCancDescAcreItemEX(const char* szItem, int bDiscount);
/** Another name of KORVA_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX */
int KORVA_Void_Item_Discount_IncreaseEX(const char* szItem, int bDiscount);

/** Cancels the discount or the surcharge given on the ticket's subtotal.
 *
 * @param[in] bDiscount Nonzero cancels the discount, 0 the surcharge.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(int bDiscount);
/** Another name of KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal */
int KORVA_Cancelar_Acrescimo_Desconto_Subtotal(int bDiscount);
/** Another name of KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal */
int KORVA_FiscalCancAcreDescSubtot(int bDiscount);
/** Another name of KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal */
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
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Cancelar_Item_Parcial(const char* szItem, const char* szQuantity, int iQuantityDecimals);
/** Another name of KORVA_Fiscal_Cancelar_Item_Parcial(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Item_Parcial */
int KORVA_Cancelar_Item_Parcialmente(const char* szItem, const char* szQuantity, int iQuantityDecimals);
/** Another name of KORVA_Fiscal_Cancelar_Item_Parcial(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Item_Parcial */
int KORVA_FiscalCancItemParcial(const char* szItem, const char* szQuantity, int iQuantityDecimals);
/** Another name of KORVA_Fiscal_Cancelar_Item_Parcial(), the same function.
 * @copydetails KORVA_Fiscal_Cancelar_Item_Parcial */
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
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Imprimir_Mensagem(const char* szLine1, const char* szLine2, const char* szLine3, const char* szLine4, const char* szLine5, const char* szLine6, const char* szLine7, const char* szLine8);
/** Another name of KORVA_Fiscal_Imprimir_Mensagem(), the same function.
 * @copydetails KORVA_Fiscal_Imprimir_Mensagem */
int KORVA_Imprimir_Mensagem_Venda(const char* szLine1, const char* szLine2, const char* szLine3, const char* szLine4, const char* szLine5, const char* szLine6, const char* szLine7, const char* szLine8);
/** Another name of KORVA_Fiscal_Imprimir_Mensagem(), the same function.
 * @copydetails KORVA_Fiscal_Imprimir_Mensagem */
int KORVA_Print_Sale_Message(const char* szLine1, const char* szLine2, const char* szLine3, const char* szLine4, const char* szLine5, const char* szLine6, const char* szLine7, const char* szLine8);

/** Prints a message text at the foot of the fiscal ticket, split into lines at its line breaks and
 * at the printer's width.
 *
 * @param[in] szMessage The message; CR LF or LF breaks a line, and a line longer than the printer's
 *     56 columns goes on the next; at most eight lines.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Imprimir_MensagemEX(const char* szMessage);
/** Another name of KORVA_Fiscal_Imprimir_MensagemEX(), the same function.
 * @copydetails KORVA_Fiscal_Imprimir_MensagemEX */
int KORVA_Print_Sale_MessageEX(const char* szMessage);

/** Makes one line of the next ticket message print as a bar code.
 *
 * @param[in] iLine Message line 1 to 8.
 * @param[in] iSymbology Symbology: 0 UPC-A, 1 UPC-E, 2 EAN-13, 3 EAN-8, 4 Code 39, 5 Interleaved 2
 *     of 5, 6 Codabar, 0x48 (72) Code 93, 0x49 (73) Code 128 (data beginning "[C" followed by
 *     digits goes out packed in pairs); the line's text is the bar code's data.
 * @param[in] iParam1 Bar height in dots (its low byte; 150 is usual).
 * @param[in] iParam2 Module (narrow bar) width in dots (its low byte; 2 is usual).
 * @param[in] iParam3 Position of the human-readable text under or over the bars: the printer's
 *     position byte (0 is sent as the character '0').
 * @param[in] iParam4 Font of the human-readable text, 0 to 9.
 * @return 0 when the line is set up (it lasts until the next message is printed); 1 for a line
 *     outside 1 to 8.
 * @par After a failure
 * Nothing of the operation's own: the parameter error is cleared, as every call that logs clears
 * it; the other four values hold what the previous call left there, or what the begin step's
 * exchanges (the first call's set-up) or its failure wrote.
 */
int KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem(int iLine, int iSymbology, int iParam1, int iParam2, int iParam3, int iParam4);
/** Another name of KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem(), the same function.
 * @copydetails KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem */
int KORVA_Configurar_Codigo_Barras_Mensagem_Venda(int iLine, int iSymbology, int iParam1, int iParam2, int iParam3, int iParam4);
/** Another name of KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem(), the same function.
 * @copydetails KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem */
int KORVA_FiscalConfigCodBarMensagem(int iLine, int iSymbology, int iParam1, int iParam2, int iParam3, int iParam4);
/** Another name of KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem(), the same function.
 * @copydetails KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem */
int KORVA_Set_Sale_Message_Barcode(int iLine, int iSymbology, int iParam1, int iParam2, int iParam3, int iParam4);

/** Totals the ticket, pays the whole total in payment form 01 and closes it.
 *
 * @param[out] szTotalPaid Output: the total paid in cents, digits only.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * szTotalPaid: at least 25 bytes.
 */
int KORVA_Fiscal_Fechar_CupomEx(char* szTotalPaid);
/** Another name of KORVA_Fiscal_Fechar_CupomEx(), the same function.
 * @copydetails KORVA_Fiscal_Fechar_CupomEx */
int KORVA_Fechar_Cupom_Rapidamente(char* szTotalPaid);
/** Another name of KORVA_Fiscal_Fechar_CupomEx(), the same function.
 * @copydetails KORVA_Fiscal_Fechar_CupomEx */
int KORVA_Quick_Close_Ticket(char* szTotalPaid);

/** Totals the ticket, pays it in payment form 01 and closes it; the same as
 * KORVA_Fiscal_Fechar_CupomEx() under its own logged name.
 *
 * @param[out] szTotalPaid Output: the total paid in cents, digits only.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * szTotalPaid: at least 25 bytes.
 */
int KORVA_Fiscal_Fechar_CupomEX(char* szTotalPaid);
/** Another name of KORVA_Fiscal_Fechar_CupomEX(), the same function.
 * @copydetails KORVA_Fiscal_Fechar_CupomEX */
int KORVA_Quick_Close_TicketEX(char* szTotalPaid);

/** Closes the paid fiscal ticket.
 *
 * @param[in] bOption1 First option of the printer's close command, nonzero or 0. The two options
 *     are the printer's own: the library gives them no meaning and sends them as the close
 *     command's variant, (bOption1, bOption2) = (0, 0) 0000, (1, 0) 0001, (0, 1) 000C, (1, 1) 000D;
 *     the printer defines what each variant does on paper. Before the close the call prints the
 *     Cupom Mania or Minas Legal lines and the automatic application message when they are on.
 * @param[in] bOption2 Second option of the close command, nonzero or 0 (see bOption1).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Fechar_Cupom(int bOption1, int bOption2);
/** Another name of KORVA_Fiscal_Fechar_Cupom(), the same function.
 * @copydetails KORVA_Fiscal_Fechar_Cupom */
int KORVA_Close_Ticket(int bOption1, int bOption2);
/** Another name of KORVA_Fiscal_Fechar_Cupom(), the same function.
 * @copydetails KORVA_Fiscal_Fechar_Cupom */
int KORVA_Fechar_Cupom(int bOption1, int bOption2);

/** Prints the two lines of the application message on the fiscal ticket.
 *
 * @param[in] szLine1 First line of the application message.
 * @param[in] szLine2 Second line of the application message.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Fiscal_Mensagem_Aplicacao(const char* szLine1, const char* szLine2);
/** Another name of KORVA_Fiscal_Mensagem_Aplicacao(), the same function.
 * @copydetails KORVA_Fiscal_Mensagem_Aplicacao */
int KORVA_Enviar_Mensagem_Aplicacao(const char* szLine1, const char* szLine2);
/** Another name of KORVA_Fiscal_Mensagem_Aplicacao(), the same function.
 * @copydetails KORVA_Fiscal_Mensagem_Aplicacao */
int KORVA_Send_Application_Messages(const char* szLine1, const char* szLine2);

/** Prints the two lines of the application message; the same as KORVA_Fiscal_Mensagem_Aplicacao()
 * under the configuration group's name.
 *
 * @param[in] szLine1 First line of the application message.
 * @param[in] szLine2 Second line of the application message.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Mensagem_Aplicacao(const char* szLine1, const char* szLine2);
/** Another name of KORVA_Config_Mensagem_Aplicacao(), the same function.
 * @copydetails KORVA_Config_Mensagem_Aplicacao */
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
/** Another name of KORVA_Config_Mensagem_Aplicacao_Auto(), the same function.
 * @copydetails KORVA_Config_Mensagem_Aplicacao_Auto */
int KORVA_ConfigMsgAplicacaoAuto(const char* szLine1, const char* szLine2);
/** Another name of KORVA_Config_Mensagem_Aplicacao_Auto(), the same function.
 * @copydetails KORVA_Config_Mensagem_Aplicacao_Auto */
int KORVA_Config_Application_Messages_Auto(const char* szLine1, const char* szLine2);

/** @} */

/** @name Non-fiscal documents
 */
/** @{ */

/** Opens a non-fiscal voucher (comprovante nao fiscal), with the consumer's data first when a
 * consumer mode is given.
 *
 * @param[in] szConsumerId Consumer's CPF or CNPJ, up to 20 characters (a longer text is cut to 20).
 * @param[in] szConsumerName Consumer's name, up to 30 characters (a longer one is cut to 30).
 * @param[in] szAddress1 Consumer's address, first line, up to 40 characters (a longer one is cut to
 *     40).
 * @param[in] szAddress2 Consumer's address, second line, up to 39 characters (a longer one is cut
 *     to 39).
 * @param[in] iConsumerMode 0 opens the voucher without consumer data; 1, 2 or 3 first sends the
 *     consumer data in that variant, as KORVA_Fiscal_Dados_Consumidor() does, then opens the
 *     voucher.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Abrir_Comprovante(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
/** Another name of KORVA_NaoFiscal_Abrir_Comprovante(), the same function.
 * @copydetails KORVA_NaoFiscal_Abrir_Comprovante */
int KORVA_NFiscalAbrirComprovante(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);
/** Another name of KORVA_NaoFiscal_Abrir_Comprovante(), the same function.
 * @copydetails KORVA_NaoFiscal_Abrir_Comprovante */
int KORVA_NonFiscal_Open_Ticket(const char* szConsumerId, const char* szConsumerName, const char* szAddress1, const char* szAddress2, int iConsumerMode);

/** Registers a value on a non-fiscal totaliser of the open voucher.
 *
 * @param[in] szTotaliser Code of the non-fiscal totaliser in the printer's table, two digits
 *     ("01").
 * @param[in] szValue Value as digits only, up to 15 characters; its decimal places are the next
 *     argument. A longer value is refused (0x0702) with nothing sent, never cut.
 * @param[in] iValueDecimals Decimal places of szValue ("1000" with 2 is 10,00).
 * @return 0 when the printer carried out the command; 1 when it did not (also when the printer
 *     stayed busy while the library read its decimal places, once per run); 28 when the printer
 *     stayed busy during the command itself: it may still carry the command out, so before
 *     repeating it wait until a state query answers, then read the counters or the document state
 *     to see whether it took effect (see Error model); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Vender_Item(const char* szTotaliser, const char* szValue, int iValueDecimals);
/** Another name of KORVA_NaoFiscal_Vender_Item(), the same function.
 * @copydetails KORVA_NaoFiscal_Vender_Item */
int KORVA_NonFiscal_Sell_Item(const char* szTotaliser, const char* szValue, int iValueDecimals);

/** Reads the subtotal of the open non-fiscal voucher.
 *
 * @param[out] szSubTotal Output: the subtotal in cents, digits only.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * szSubTotal: at least 25 bytes.
 */
int KORVA_NaoFiscal_Obter_SubTotal(char* szSubTotal);
/** Another name of KORVA_NaoFiscal_Obter_SubTotal(), the same function.
 * @copydetails KORVA_NaoFiscal_Obter_SubTotal */
int KORVA_NonFiscal_Subtotal(char* szSubTotal);

/** Gives a discount or surcharge on the last value registered on the voucher.
 *
 * @param[in] szAmount Amount or percentage as digits only; a percentage is in the same form ("1000"
 *     with 2 decimals is 10,00\%); sent rescaled to 2 decimal places.
 * @param[in] iAmountDecimals Decimal places of the amount text ("150" with 2 is 1,50).
 * @param[in] bDiscount Nonzero for a discount (desconto), 0 for a surcharge (acrescimo).
 * @param[in] bPercentage Nonzero when the amount is a percentage, 0 when it is a value.
 * @return 0 when the printer carried out the command; 1 when it did not (also when the printer
 *     stayed busy while the library read its decimal places, once per run); 28 when the printer
 *     stayed busy during the command itself: it may still carry the command out, so before
 *     repeating it wait until a state query answers, then read the counters or the document state
 *     to see whether it took effect (see Error model); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Desconto_Acrescimo_Item(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_NaoFiscal_Desconto_Acrescimo_Item(), the same function.
 * @copydetails KORVA_NaoFiscal_Desconto_Acrescimo_Item */
int KORVA_NFiscalDescAcreItem(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_NaoFiscal_Desconto_Acrescimo_Item(), the same function.
 * @copydetails KORVA_NaoFiscal_Desconto_Acrescimo_Item */
int KORVA_NonFiscal_Item_Discount_Increase(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);

/** Gives a discount or surcharge on a given item of the voucher.
 *
 * @param[in] szItem Item number of the voucher as digits.
 * @param[in] szAmount Amount or percentage as digits only; a percentage is in the same form ("1000"
 *     with 2 decimals is 10,00\%); sent rescaled to 2 decimal places.
 * @param[in] iAmountDecimals Decimal places of the amount text ("150" with 2 is 1,50).
 * @param[in] bDiscount Nonzero for a discount (desconto), 0 for a surcharge (acrescimo).
 * @param[in] bPercentage Nonzero when the amount is a percentage, 0 when it is a value.
 * @return 0 when the printer carried out the command; 1 when it did not (also when the printer
 *     stayed busy while the library read its decimal places, once per run); 28 when the printer
 *     stayed busy during the command itself: it may still carry the command out, so before
 *     repeating it wait until a state query answers, then read the counters or the document state
 *     to see whether it took effect (see Error model); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Desconto_Acrescimo_ItemEX(const char* szItem, const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_NaoFiscal_Desconto_Acrescimo_ItemEX(), the same function.
 * @copydetails KORVA_NaoFiscal_Desconto_Acrescimo_ItemEX */
int KORVA_NFiscalDescAcreItemEX(const char* szItem, const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_NaoFiscal_Desconto_Acrescimo_ItemEX(), the same function.
 * @copydetails KORVA_NaoFiscal_Desconto_Acrescimo_ItemEX */
int KORVA_NonFiscal_Item_Discount_IncreaseEX(const char* szItem, const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);

/** Gives a discount or surcharge on the voucher's subtotal.
 *
 * @param[in] szAmount Amount or percentage as digits only; a percentage is in the same form ("1000"
 *     with 2 decimals is 10,00\%); sent rescaled to 2 decimal places.
 * @param[in] iAmountDecimals Decimal places of the amount text ("150" with 2 is 1,50).
 * @param[in] bDiscount Nonzero for a discount (desconto), 0 for a surcharge (acrescimo).
 * @param[in] bPercentage Nonzero when the amount is a percentage, 0 when it is a value.
 * @return 0 when the printer carried out the command; 1 when it did not (also when the printer
 *     stayed busy while the library read its decimal places, once per run); 28 when the printer
 *     stayed busy during the command itself: it may still carry the command out, so before
 *     repeating it wait until a state query answers, then read the counters or the document state
 *     to see whether it took effect (see Error model); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Desconto_Acrescimo_Subtotal(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_NaoFiscal_Desconto_Acrescimo_Subtotal(), the same function.
 * @copydetails KORVA_NaoFiscal_Desconto_Acrescimo_Subtotal */
int KORVA_NFiscalDescAcreSubtotal(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);
/** Another name of KORVA_NaoFiscal_Desconto_Acrescimo_Subtotal(), the same function.
 * @copydetails KORVA_NaoFiscal_Desconto_Acrescimo_Subtotal */
int KORVA_NonFiscal_Ticket_Discount_Increase(const char* szAmount, int iAmountDecimals, int bDiscount, int bPercentage);

/** Registers a payment on the non-fiscal voucher.
 *
 * @param[in] szPaymentForm Payment form: its code in the printer's table as one or two digits
 *     ("01"), or its name as programmed (up to 15 characters); an unknown name sends the code 21.
 * @param[in] szAmount Amount as digits only, without separators; its decimal places are the next
 *     argument ("150" with 2 decimals is 1,50); sent rescaled to 2 decimal places.
 * @param[in] iAmountDecimals Decimal places of the amount text ("150" with 2 is 1,50).
 * @param[in] szLine1 First additional text line printed with the payment (may be empty).
 * @param[in] szLine2 Second additional text line (may be empty).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Pagamento(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szLine1, const char* szLine2);
/** Another name of KORVA_NaoFiscal_Pagamento(), the same function.
 * @copydetails KORVA_NaoFiscal_Pagamento */
int KORVA_NaoFiscal_Processo_Pagamento(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szLine1, const char* szLine2);
/** Another name of KORVA_NaoFiscal_Pagamento(), the same function.
 * @copydetails KORVA_NaoFiscal_Pagamento */
int KORVA_NonFiscal_Payment_Process(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szLine1, const char* szLine2);

/** Cancels an item of the open non-fiscal voucher.
 *
 * @param[in] szItem Item number of the voucher as digits.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Cancelar_Item(const char* szItem);
/** Another name of KORVA_NaoFiscal_Cancelar_Item(), the same function.
 * @copydetails KORVA_NaoFiscal_Cancelar_Item */
int KORVA_NonFiscal_Void_Item(const char* szItem);

/** Cancels the last item of the open non-fiscal voucher.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Cancelar_Ultimo_Item(void);
/** Another name of KORVA_NaoFiscal_Cancelar_Ultimo_Item(), the same function.
 * @copydetails KORVA_NaoFiscal_Cancelar_Ultimo_Item */
int KORVA_NFiscalCancUltimoItem(void);
/** Another name of KORVA_NaoFiscal_Cancelar_Ultimo_Item(), the same function.
 * @copydetails KORVA_NaoFiscal_Cancelar_Ultimo_Item */
int KORVA_NonFiscal_Void_Last_Item(void);

/** Cancels the discount or the surcharge of the voucher's last item.
 *
 * @param[in] bDiscount Nonzero cancels the discount, 0 the surcharge.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Item(int bDiscount);
/** Another name of KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Item(), the same function.
 * @copydetails KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Item */
int KORVA_NFiscalCancDescAcreItem(int bDiscount);
/** Another name of KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Item(), the same function.
 * @copydetails KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Item */
int KORVA_NonFiscal_Void_Item_Discount_Increase(int bDiscount);

/** Cancels the discount or the surcharge of a given item of the voucher.
 *
 * @param[in] szItem Item number of the voucher as digits.
 * @param[in] bDiscount Nonzero cancels the discount, 0 the surcharge.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX(const char* szItem, int bDiscount);
/** Another name of KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX(), the same function.
 * @copydetails KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX */
int KORVA_NFiscalCancDescAcreItemEX(const char* szItem, int bDiscount);
/** Another name of KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX(), the same function.
 * @copydetails KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX */
int KORVA_NonFiscal_Void_Item_Discount_IncreaseEX(const char* szItem, int bDiscount);

/** Cancels the discount or the surcharge of the voucher's subtotal.
 *
 * @param[in] bDiscount Nonzero cancels the discount, 0 the surcharge.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal(int bDiscount);
/** Another name of KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal(), the same function.
 * @copydetails KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal */
int KORVA_NFiscalCancDescAcreSubtot(int bDiscount);
/** Another name of KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal(), the same function.
 * @copydetails KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal */
int KORVA_NonFiscal_Void_Ticket_Discount_Increase(int bDiscount);

/** Cancels the open non-fiscal document, or the last one.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Cancelar_Comprovante(void);
/** Another name of KORVA_NaoFiscal_Cancelar_Comprovante(), the same function.
 * @copydetails KORVA_NaoFiscal_Cancelar_Comprovante */
int KORVA_NFiscalCancComprovante(void);
/** Another name of KORVA_NaoFiscal_Cancelar_Comprovante(), the same function.
 * @copydetails KORVA_NaoFiscal_Cancelar_Comprovante */
int KORVA_NonFiscal_Void_Ticket(void);

/** Cancels the open or the last non-fiscal document, first checking which document is open or was
 * issued last.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; when the last document is a
 * fiscal ticket the return code is 0A12.
 */
int KORVA_NaoFiscal_Cancelar_ComprovanteEX(void);
/** Another name of KORVA_NaoFiscal_Cancelar_ComprovanteEX(), the same function.
 * @copydetails KORVA_NaoFiscal_Cancelar_ComprovanteEX */
int KORVA_NFiscalCancComprovanteEX(void);
/** Another name of KORVA_NaoFiscal_Cancelar_ComprovanteEX(), the same function.
 * @copydetails KORVA_NaoFiscal_Cancelar_ComprovanteEX */
int KORVA_NonFiscal_Void_TicketEX(void);

/** Closes the non-fiscal voucher, management report or credit and debit voucher that is open.
 *
 * @param[in] bOption Close option of the printer's close command: nonzero or 0.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Fechar_Comprovante(int bOption);
/** Another name of KORVA_NaoFiscal_Fechar_Comprovante(), the same function.
 * @copydetails KORVA_NaoFiscal_Fechar_Comprovante */
int KORVA_NFiscalFecharComprovante(int bOption);
/** Another name of KORVA_NaoFiscal_Fechar_Comprovante(), the same function.
 * @copydetails KORVA_NaoFiscal_Fechar_Comprovante */
int KORVA_NonFiscal_Close_Ticket(int bOption);

/** Opens a credit or debit voucher (CCD) tied to a payment of the last ticket.
 *
 * @param[in] szPaymentForm Payment form: its code in the printer's table as one or two digits
 *     ("01"), or its name as programmed (up to 15 characters); an unknown name sends the code 21;
 *     empty is refused (class 6).
 * @param[in] szAmount Amount as digits only, without separators; its decimal places are the next
 *     argument ("150" with 2 decimals is 1,50); sent rescaled to 2 decimal places; empty is refused
 *     (class 6).
 * @param[in] iAmountDecimals Decimal places of the amount text ("150" with 2 is 1,50).
 * @param[in] szField4 The fourth field of the printer's voucher command, sent as given.
 * @return 0 when the printer carried out the command; 1 when it did not (also when the printer
 *     stayed busy while the library read its decimal places, once per run); 28 when the printer
 *     stayed busy during the command itself: it may still carry the command out, so before
 *     repeating it wait until a state query answers, then read the counters or the document state
 *     to see whether it took effect (see Error model); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Abrir_CCD(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szField4);
/** Another name of KORVA_NaoFiscal_Abrir_CCD(), the same function.
 * @copydetails KORVA_NaoFiscal_Abrir_CCD */
int KORVA_NonFiscal_Open_Credit_Debit_Ticket(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szField4);

/** Opens a management report (relatorio gerencial).
 *
 * @param[in] szReport Report number in the printer's table, as digits ("01"); null is refused
 *     (257).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model); on older firmware, 0 without opening at 23:57 or later on the last day of
 *     the month (the return code then is 0101).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Abrir_Relatorio_Gerencial(const char* szReport);
/** Another name of KORVA_NaoFiscal_Abrir_Relatorio_Gerencial(), the same function.
 * @copydetails KORVA_NaoFiscal_Abrir_Relatorio_Gerencial */
int KORVA_NFiscalAbrirRelatGerenc(const char* szReport);
/** Another name of KORVA_NaoFiscal_Abrir_Relatorio_Gerencial(), the same function.
 * @copydetails KORVA_NaoFiscal_Abrir_Relatorio_Gerencial */
int KORVA_NonFiscal_Open_Manager_Report(const char* szReport);

/** Prints one line on the open management report or voucher.
 *
 * @param[in] szLine The line, up to 150 characters: a longer one is cut to its first 150 and
 *     printed, nothing refused; may carry print markup: attribute tags \<N\>, \<S\>, \<L\>, \<A\>,
 *     \<I\>, \<T\> (and their closing forms) and bar-code tags such as \<ean13\>...\</ean13\>,
 *     \<code128\>, \<qrcode\> with \<h..\> height and \<w..\> width; null is refused (257).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Imprimir_Linha(const char* szLine);
/** Another name of KORVA_NaoFiscal_Imprimir_Linha(), the same function.
 * @copydetails KORVA_NaoFiscal_Imprimir_Linha */
int KORVA_NonFiscal_Print_Line(const char* szLine);

/** Prints a text of any number of lines on the open management report or voucher.
 *
 * @param[in] szText The text, up to 36863 characters; CR, LF or CR LF breaks a line and a line
 *     longer than 56 characters goes on the next; may carry print markup: attribute tags \<N\>,
 *     \<S\>, \<L\>, \<A\>, \<I\>, \<T\> (and their closing forms) and bar-code tags such as
 *     \<ean13\>...\</ean13\>, \<code128\>, \<qrcode\> with \<h..\> height and \<w..\> width; null
 *     prints an empty line.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Imprimir_LinhaEX(const char* szText);
/** Another name of KORVA_NaoFiscal_Imprimir_LinhaEX(), the same function.
 * @copydetails KORVA_NaoFiscal_Imprimir_LinhaEX */
int KORVA_NonFiscal_Print_LineEX(const char* szText);

/** Prints fifteen lines at once on the open management report or voucher.
 *
 * @param[in] szLine1 Line 1, up to 56 characters; may carry print markup: attribute tags \<N\>,
 *     \<S\>, \<L\>, \<A\>, \<I\>, \<T\> (and their closing forms) and bar-code tags such as
 *     \<ean13\>...\</ean13\>, \<code128\>, \<qrcode\> with \<h..\> height and \<w..\> width; no
 *     line may be null (257).
 * @param[in] szLine2 Line 2, up to 56 characters.
 * @param[in] szLine3 Line 3, up to 56 characters.
 * @param[in] szLine4 Line 4, up to 56 characters.
 * @param[in] szLine5 Line 5, up to 56 characters.
 * @param[in] szLine6 Line 6, up to 56 characters.
 * @param[in] szLine7 Line 7, up to 56 characters.
 * @param[in] szLine8 Line 8, up to 56 characters.
 * @param[in] szLine9 Line 9, up to 56 characters.
 * @param[in] szLine10 Line 10, up to 56 characters.
 * @param[in] szLine11 Line 11, up to 56 characters.
 * @param[in] szLine12 Line 12, up to 56 characters.
 * @param[in] szLine13 Line 13, up to 56 characters.
 * @param[in] szLine14 Line 14, up to 56 characters.
 * @param[in] szLine15 Line 15, up to 56 characters; trailing empty lines are not printed.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Imprimir_15Linhas(const char* szLine1, const char* szLine2, const char* szLine3, const char* szLine4, const char* szLine5, const char* szLine6, const char* szLine7, const char* szLine8, const char* szLine9, const char* szLine10, const char* szLine11, const char* szLine12, const char* szLine13, const char* szLine14, const char* szLine15);
/** Another name of KORVA_NaoFiscal_Imprimir_15Linhas(), the same function.
 * @copydetails KORVA_NaoFiscal_Imprimir_15Linhas */
int KORVA_NFiscalImprimir15Linhas(const char* szLine1, const char* szLine2, const char* szLine3, const char* szLine4, const char* szLine5, const char* szLine6, const char* szLine7, const char* szLine8, const char* szLine9, const char* szLine10, const char* szLine11, const char* szLine12, const char* szLine13, const char* szLine14, const char* szLine15);
/** Another name of KORVA_NaoFiscal_Imprimir_15Linhas(), the same function.
 * @copydetails KORVA_NaoFiscal_Imprimir_15Linhas */
int KORVA_NonFiscal_Print_15Lines(const char* szLine1, const char* szLine2, const char* szLine3, const char* szLine4, const char* szLine5, const char* szLine6, const char* szLine7, const char* szLine8, const char* szLine9, const char* szLine10, const char* szLine11, const char* szLine12, const char* szLine13, const char* szLine14, const char* szLine15);

/** Closes the open credit or debit voucher.
 *
 * @param[in] bOption Close option of the printer's close command: nonzero or 0.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Fechar_CCD(int bOption);
/** Another name of KORVA_NaoFiscal_Fechar_CCD(), the same function.
 * @copydetails KORVA_NaoFiscal_Fechar_CCD */
int KORVA_NonFiscal_Close_Credit_Debit_Ticket(int bOption);

/** Closes the open management report.
 *
 * @param[in] bOption Close option of the printer's close command: nonzero or 0.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Fechar_Relatorio_Gerencial(int bOption);
/** Another name of KORVA_NaoFiscal_Fechar_Relatorio_Gerencial(), the same function.
 * @copydetails KORVA_NaoFiscal_Fechar_Relatorio_Gerencial */
int KORVA_NFiscalFecharRelatGerenc(int bOption);
/** Another name of KORVA_NaoFiscal_Fechar_Relatorio_Gerencial(), the same function.
 * @copydetails KORVA_NaoFiscal_Fechar_Relatorio_Gerencial */
int KORVA_NonFiscal_Close_Manager_Report(int bOption);

/** Cancels a credit or debit voucher.
 *
 * @param[in] szPaymentForm Payment form: its code in the printer's table as one or two digits
 *     ("01"), or its name as programmed (up to 15 characters); an unknown name sends the code 21;
 *     sent empty unless both it and the amount are given.
 * @param[in] szAmount Amount as digits only, without separators; its decimal places are the next
 *     argument ("150" with 2 decimals is 1,50); sent rescaled to 2 decimal places.
 * @param[in] iAmountDecimals Decimal places of the amount text ("150" with 2 is 1,50).
 * @param[in] szText1 The printer's fourth field of the voucher command (may be empty).
 * @param[in] szText2 The printer's fifth field of the voucher command (may be empty).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Cancelar_CCD(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szText1, const char* szText2);
/** Another name of KORVA_NaoFiscal_Cancelar_CCD(), the same function.
 * @copydetails KORVA_NaoFiscal_Cancelar_CCD */
int KORVA_NonFiscal_Void_Credit_Debit_Ticket(const char* szPaymentForm, const char* szAmount, int iAmountDecimals, const char* szText1, const char* szText2);

/** Moves a payment of the last document from one payment form to another.
 *
 * @param[in] szCancelledForm Payment form cancelled: code or name as for the payment; empty is
 *     refused (class 6).
 * @param[in] szNewForm Payment form that replaces it: code or name; empty is refused.
 * @param[in] szAmount Amount as digits only, without separators; its decimal places are the next
 *     argument ("150" with 2 decimals is 1,50); sent rescaled to 2 decimal places; empty is
 *     refused.
 * @param[in] iAmountDecimals Decimal places of the amount text ("150" with 2 is 1,50).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Cancelar_Pagamento(const char* szCancelledForm, const char* szNewForm, const char* szAmount, int iAmountDecimals);
/** Another name of KORVA_NaoFiscal_Cancelar_Pagamento(), the same function.
 * @copydetails KORVA_NaoFiscal_Cancelar_Pagamento */
int KORVA_NFiscalCancelarPagto(const char* szCancelledForm, const char* szNewForm, const char* szAmount, int iAmountDecimals);
/** Another name of KORVA_NaoFiscal_Cancelar_Pagamento(), the same function.
 * @copydetails KORVA_NaoFiscal_Cancelar_Pagamento */
int KORVA_NonFiscal_Void_Payment(const char* szCancelledForm, const char* szNewForm, const char* szAmount, int iAmountDecimals);

/** Prints the next instalment of the open credit or debit voucher.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Nova_Parcela_CCD(void);
/** Another name of KORVA_NaoFiscal_Nova_Parcela_CCD(), the same function.
 * @copydetails KORVA_NaoFiscal_Nova_Parcela_CCD */
int KORVA_NonFiscal_New_CCD_Installment(void);

/** Prints another copy (via) of the open credit or debit voucher.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Nova_Via_CCD(void);
/** Another name of KORVA_NaoFiscal_Nova_Via_CCD(), the same function.
 * @copydetails KORVA_NaoFiscal_Nova_Via_CCD */
int KORVA_NonFiscal_New_CCD_Way(void);

/** Reprints the credit or debit voucher.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Reimprimir_CCD(void);
/** Another name of KORVA_NaoFiscal_Reimprimir_CCD(), the same function.
 * @copydetails KORVA_NaoFiscal_Reimprimir_CCD */
int KORVA_NonFiscal_Reprint_CCD(void);

/** Prints a withdrawal voucher (sangria): cash taken out of the drawer.
 *
 * @param[in] szAmount Amount as digits only, without separators; its decimal places are the next
 *     argument ("150" with 2 decimals is 1,50); sent rescaled to 2 decimal places; at most 11
 *     characters: a longer one is refused with 0x0701 (class 7, argument 1) and nothing is sent.
 * @param[in] iAmountDecimals Decimal places of the amount text ("150" with 2 is 1,50).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model); an interrupted withdrawal is finished by the next call: the voucher it
 *     opened is cancelled while the printer shows it open, and nothing is cancelled when the
 *     printer shows no voucher open or another document.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Sangria(const char* szAmount, int iAmountDecimals);
/** Another name of KORVA_NaoFiscal_Sangria(), the same function.
 * @copydetails KORVA_NaoFiscal_Sangria */
int KORVA_NonFiscal_Pick_Up(const char* szAmount, int iAmountDecimals);

/** Prints a change-float voucher (fundo de troco): cash put into the drawer.
 *
 * @param[in] szAmount Amount as digits only, without separators; its decimal places are the next
 *     argument ("150" with 2 decimals is 1,50); sent rescaled to 2 decimal places; at most 11
 *     characters: a longer one is refused with 0x0701 (class 7, argument 1) and nothing is sent.
 * @param[in] iAmountDecimals Decimal places of the amount text ("150" with 2 is 1,50).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model); an interrupted change float is finished by the next call, as an
 *     interrupted withdrawal is.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Fundo_Troco(const char* szAmount, int iAmountDecimals);
/** Another name of KORVA_NaoFiscal_Fundo_Troco(), the same function.
 * @copydetails KORVA_NaoFiscal_Fundo_Troco */
int KORVA_NonFiscal_Loan(const char* szAmount, int iAmountDecimals);

/** Prints a bar code on the open management report or voucher.
 *
 * @param[in] iSymbology Symbology: 0 UPC-A, 1 UPC-E, 2 EAN-13, 3 EAN-8, 4 Code 39, 5 Interleaved 2
 *     of 5, 6 Codabar, 0x48 Code 93, 0x49 Code 128.
 * @param[in] iParam1 Bar height in dots (low byte; 150 is usual).
 * @param[in] iParam2 Module width in dots (low byte; 2 is usual).
 * @param[in] iHriPosition Position of the human-readable text, the printer's position byte (0 is
 *     sent as '0').
 * @param[in] iFont Font of the human-readable text, 0 to 9.
 * @param[in] szData The data; for Code 128 "[C" followed by digits sends them packed in pairs;
 *     empty prints an empty line.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_NaoFiscal_Imprimir_Codigo_Barras(int iSymbology, int iParam1, int iParam2, int iHriPosition, int iFont, const char* szData);
/** Another name of KORVA_NaoFiscal_Imprimir_Codigo_Barras(), the same function.
 * @copydetails KORVA_NaoFiscal_Imprimir_Codigo_Barras */
int KORVA_NFiscalImprimirCodBar(int iSymbology, int iParam1, int iParam2, int iHriPosition, int iFont, const char* szData);
/** Another name of KORVA_NaoFiscal_Imprimir_Codigo_Barras(), the same function.
 * @copydetails KORVA_NaoFiscal_Imprimir_Codigo_Barras */
int KORVA_NonFiscal_Print_Barcode(int iSymbology, int iParam1, int iParam2, int iHriPosition, int iFont, const char* szData);

/** @} */

/** @name Fiscal reports and readings
 */
/** @{ */

/** Prints the X reading (leitura X).
 *
 * @return 0 when the printer carried out the report; 1 when it did not; 28 when the printer stayed
 *     busy or, with the status corrections of KORVA_Serial_Configura_Comm_Timeout() on, for a
 *     printing error: the printer may still carry the report out, so before repeating it wait until
 *     a state query answers, then read the counters (a new document number) to see whether it was
 *     made (see Error model); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a query after the printed
 * report leaves its result 0: with an automatic file on, the last document's date and the counters
 * that the day's "LX" record needs are each asked twice, and failing twice they leave parameter
 * error 0x0800 beside the report's words and a log line, the day's files then not made; with no
 * automatic file and the status corrections on, counters that fail after it leave the same 0x0800;
 * with an automatic file on, a reading that gives 28 or another link failure is journaled when the
 * printer took a new document number for it, and the day's files are not made when the printer
 * cannot tell.
 */
int KORVA_RelatorioFiscal_LeituraX(void);
/** Another name of KORVA_RelatorioFiscal_LeituraX(), the same function.
 * @copydetails KORVA_RelatorioFiscal_LeituraX */
int KORVA_Imprimir_Leitura_X(void);
/** Another name of KORVA_RelatorioFiscal_LeituraX(), the same function.
 * @copydetails KORVA_RelatorioFiscal_LeituraX */
int KORVA_Print_Report_X(void);

/** Prepares the X reading without sending it to the printer.
 *
 * @return 0 (nothing is sent); the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of the operation's own: the parameter error is cleared, as every call that logs clears
 * it; the other four values hold what the previous call left there, or what the begin step's
 * exchanges (the first call's set-up) or its failure wrote.
 */
int KORVA_RelatorioFiscal_LeituraXEX(void);
/** Another name of KORVA_RelatorioFiscal_LeituraXEX(), the same function.
 * @copydetails KORVA_RelatorioFiscal_LeituraXEX */
int KORVA_Imprimir_Leitura_XEX(void);
/** Another name of KORVA_RelatorioFiscal_LeituraXEX(), the same function.
 * @copydetails KORVA_RelatorioFiscal_LeituraXEX */
int KORVA_Print_Report_XEX(void);

/** Runs the Z reduction (reducao Z) that ends the fiscal day, optionally adjusting the printer's
 * clock.
 *
 * @param[in] szDate Date for the clock adjustment, DDMMYY or DDMMYYYY (up to 8 characters); null or
 *     empty leaves the clock; with szTime it lets the printer set its clock within 5 minutes of it.
 * @param[in] szTime Time for the clock adjustment, HHMMSS; null or empty leaves the clock.
 * @param[in] iDaylightChar Daylight saving time character (its low byte): 'e' or 'E' enters it, 's'
 *     or 'S' leaves it, any other keeps it; saved in the HorariodeVerao setting.
 * @param[out] szReduction Output: the number of this reduction, four digits: the counters' after
 *     it, or, when they are refused or stay busy then, the counter read before it plus one (empty
 *     when neither was read).
 * @return 0 when the printer carried out the reduction, after any number of busy answers within 10
 *     minutes (its command has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout()),
 *     also when the counters read after it are refused or stay busy; 1 when it did not, also when
 *     the printer was still busy after those 10 minutes (link result 28): the printer may still
 *     carry the reduction out, so never repeat it on that alone (see Error model); 28 when the
 *     printer stayed busy while the library read its firmware build, once per run, before the
 *     reduction or, with the status corrections of KORVA_Serial_Configura_Comm_Timeout() on, for a
 *     printing error: before repeating it wait until a state query answers, then read the counters
 *     to see whether it was made (see Error model); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values. A reduction made whose own
 * work the library could not all do (the counters after it, the day's automatic files,
 * LReductionData.dat) keeps its result (0, with its number) and records parameter error 0x0800
 * beside the last exchange's words: temp_ctp.log in the printer's folder and the day log say what
 * was not made and why (see Error model).
 * @par Buffers
 * szReduction: at least 5 bytes.
 */
int KORVA_RelatorioFiscal_ReducaoZ(const char* szDate, const char* szTime, int iDaylightChar, char* szReduction);
/** Another name of KORVA_RelatorioFiscal_ReducaoZ(), the same function.
 * @copydetails KORVA_RelatorioFiscal_ReducaoZ */
int KORVA_Imprimir_Reducao_Z(const char* szDate, const char* szTime, int iDaylightChar, char* szReduction);
/** Another name of KORVA_RelatorioFiscal_ReducaoZ(), the same function.
 * @copydetails KORVA_RelatorioFiscal_ReducaoZ */
int KORVA_Print_Report_Z(const char* szDate, const char* szTime, int iDaylightChar, char* szReduction);

/** Runs the Z reduction with a date, a time and a daylight saving choice.
 *
 * @param[in] szDate Date for the clock adjustment, DDMMYY or DDMMYYYY; null or empty leaves the
 *     clock.
 * @param[in] szTime Time for the clock adjustment, HHMMSS; null or empty leaves the clock.
 * @param[in] iDaylight Daylight saving time (horario de verao) from this reduction on: 0 leaves it
 *     (s), 1 enters it (e), any other value keeps the printer's state (x); saved in the
 *     HorariodeVerao setting.
 * @param[out] szReduction Output: the number of this reduction, four digits: the counters' after
 *     it, or, when they are refused or stay busy then, the counter read before it plus one (empty
 *     when neither was read).
 * @return 0 when the printer carried out the reduction, after any number of busy answers within 10
 *     minutes (its command has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout()),
 *     also when the counters read after it are refused or stay busy; 1 when it did not, also when
 *     the printer was still busy after those 10 minutes (link result 28): the printer may still
 *     carry the reduction out, so never repeat it on that alone (see Error model); 28 when the
 *     printer stayed busy while the library read its firmware build, once per run, before the
 *     reduction or, with the status corrections of KORVA_Serial_Configura_Comm_Timeout() on, for a
 *     printing error: before repeating it wait until a state query answers, then read the counters
 *     to see whether it was made (see Error model); the nonzero value of a failed begin step; the
 *     call returns 500 ms after the reduction.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values. A reduction made whose own
 * work the library could not all do (the counters after it, the day's automatic files,
 * LReductionData.dat) keeps its result (0, with its number) and records parameter error 0x0800
 * beside the last exchange's words: temp_ctp.log in the printer's folder and the day log say what
 * was not made and why (see Error model).
 * @par Buffers
 * szReduction: at least 5 bytes.
 */
int KORVA_RelatorioFiscal_RZ(const char* szDate, const char* szTime, int iDaylight, char* szReduction);
/** Another name of KORVA_RelatorioFiscal_RZ(), the same function.
 * @copydetails KORVA_RelatorioFiscal_RZ */
int KORVA_Print_Report_RZ(const char* szDate, const char* szTime, int iDaylight, char* szReduction);

/** Runs the Z reduction with the printer's clock brought to the computer's time.
 *
 * @param[in] iDaylight Daylight saving time (horario de verao) from this reduction on: 0 leaves it
 *     (s), 1 enters it (e), any other value keeps the printer's state (x); saved in the
 *     HorariodeVerao setting.
 * @return 0 when the printer carried out the reduction, after any number of busy answers within 10
 *     minutes (its command has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout()),
 *     also when the counters read after it are refused or stay busy; 1 when it did not, also when
 *     the printer was still busy after those 10 minutes (link result 28): the printer may still
 *     carry the reduction out, so never repeat it on that alone (see Error model); 28 when the
 *     printer stayed busy while the library read its firmware build, once per run, before the
 *     reduction or, with the status corrections of KORVA_Serial_Configura_Comm_Timeout() on, for a
 *     printing error: before repeating it wait until a state query answers, then read the counters
 *     to see whether it was made (see Error model); the nonzero value of a failed begin step; the
 *     call returns 500 ms after the reduction.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values. A reduction made whose own
 * work the library could not all do (the counters after it, the day's automatic files,
 * LReductionData.dat) keeps its result (0, with its number) and records parameter error 0x0800
 * beside the last exchange's words: temp_ctp.log in the printer's folder and the day log say what
 * was not made and why (see Error model).
 */
int KORVA_RelatorioFiscal_RZEx(int iDaylight);
/** Another name of KORVA_RelatorioFiscal_RZEx(), the same function.
 * @copydetails KORVA_RelatorioFiscal_RZEx */
int KORVA_Print_Report_RZEx(int iDaylight);

/** Runs the Z reduction with the printer's clock brought to the computer's time; the same as
 * KORVA_RelatorioFiscal_RZEx() under its own logged name.
 *
 * @param[in] iDaylight Daylight saving time (horario de verao) from this reduction on: 0 leaves it
 *     (s), 1 enters it (e), any other value keeps the printer's state (x); saved in the
 *     HorariodeVerao setting.
 * @return 0 when the printer carried out the reduction, after any number of busy answers within 10
 *     minutes (its command has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout()),
 *     also when the counters read after it are refused or stay busy; 1 when it did not, also when
 *     the printer was still busy after those 10 minutes (link result 28): the printer may still
 *     carry the reduction out, so never repeat it on that alone (see Error model); 28 when the
 *     printer stayed busy while the library read its firmware build, once per run, before the
 *     reduction or, with the status corrections of KORVA_Serial_Configura_Comm_Timeout() on, for a
 *     printing error: before repeating it wait until a state query answers, then read the counters
 *     to see whether it was made (see Error model); the nonzero value of a failed begin step; the
 *     call returns 500 ms after the reduction.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values. A reduction made whose own
 * work the library could not all do (the counters after it, the day's automatic files,
 * LReductionData.dat) keeps its result (0, with its number) and records parameter error 0x0800
 * beside the last exchange's words: temp_ctp.log in the printer's folder and the day log say what
 * was not made and why (see Error model).
 */
int KORVA_RelatorioFiscal_RZEX(int iDaylight);
/** Another name of KORVA_RelatorioFiscal_RZEX(), the same function.
 * @copydetails KORVA_RelatorioFiscal_RZEX */
int KORVA_Print_Report_RZEX(int iDaylight);

/** Runs the fiscal-memory reading (leitura da memoria fiscal), printed or returned as text.
 *
 * @param[in] szFirst Start of the range: a Z counter (four digits) or, with mode bit 0, a date
 *     DDMMYY or DDMMYYYY; empty is refused (class 6).
 * @param[in] szSecond End of the range, in the same form; empty is refused.
 * @param[in] iMode Bit set: 1 (bit 0) a date range, else Z counters; 2 (bit 1) the simplified
 *     reading, else complete; 4 (bit 2) printed by the printer, else returned; 8 (bit 3) the
 *     returned text copied into szReply; 16 (bit 4) the returned text written to szFile.
 * @param[out] szReply Output: the returned text, with mode bit 3.
 * @param[in] szFile File of the returned text, with mode bit 4 (see File locations); must not be
 *     null, and not empty with bit 4.
 * @param[out] puLength Output: the length of the returned text in bytes.
 * @param[in] iReplySize Size of szReply in bytes. The text is never cut: one that does not fit with
 *     its terminator is refused (result 1, parameter error 0x0707); szReply then holds only the
 *     whole blocks copied before the one that did not fit, puLength their length (when the first
 *     block does not fit, both are left as handed in).
 * @return 0 when the printer carried out the reading; 1 when it did not, also when the printer
 *     stayed busy during the reading itself (link result 28 in the status record: the printer may
 *     still print or return the reading; wait until a state query answers before asking again, see
 *     Error model); 28 when the printer stayed busy while the library read its firmware build, once
 *     per run, before the reading, or, with the status corrections of
 *     KORVA_Serial_Configura_Comm_Timeout() on and no automatic file on, while it read the counters
 *     after a printed reading (the reading was made), or for a printing error; with an automatic
 *     file on (each session starts with the Ato COTEPE file on) the library reads the counters
 *     after a printed reading for its journal and a busy answer there leaves the result 0; the
 *     nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * szReply: iReplySize bytes.
 */
int KORVA_RelatorioFiscal_Leitura_MF(const char* szFirst, const char* szSecond, int iMode, char* szReply, const char* szFile, unsigned int* puLength, int iReplySize);
/** Another name of KORVA_RelatorioFiscal_Leitura_MF(), the same function.
 * @copydetails KORVA_RelatorioFiscal_Leitura_MF */
int KORVA_FM_Report(const char* szFirst, const char* szSecond, int iMode, char* szReply, const char* szFile, unsigned int* puLength, int iReplySize);
/** Another name of KORVA_RelatorioFiscal_Leitura_MF(), the same function.
 * @copydetails KORVA_RelatorioFiscal_Leitura_MF */
int KORVA_Leitura_MF(const char* szFirst, const char* szSecond, int iMode, char* szReply, const char* szFile, unsigned int* puLength, int iReplySize);

/** Reads one binary record of the fiscal memory.
 *
 * @param[in] szRecord The record to read, as the printer names its fiscal-memory records (sent as
 *     it is in the binary fiscal-memory reading command); empty is refused (class 6).
 * @param[out] piFirst Output: the record's area code, the reply's first number (16 bits).
 * @param[out] piSecond Output: the reply's second number (16 bits), as the printer answers it.
 * @param[out] piThird Output: the reply's third number (32 bits), as the printer answers it.
 * @param[out] pwLength Output: the number of data bytes in pbData.
 * @param[out] pbData Output: the record's bytes, as the printer stores them (the library does not
 *     decode them here).
 * @return 0 when the printer answered (a refusal is in the status record's return code); 1 on a
 *     link failure or a refused argument; the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; the call writes no log line.
 * @par Buffers
 * pbData: at least 36863 bytes.
 */
int KORVA_Leitura_MF_Binaria(const char* szRecord, int* piFirst, int* piSecond, int* piThird, unsigned short* pwLength, unsigned char* pbData);
/** Another name of KORVA_Leitura_MF_Binaria(), the same function.
 * @copydetails KORVA_Leitura_MF_Binaria */
int KORVA_Get_Binary_Fiscal_Memory_Report(const char* szRecord, int* piFirst, int* piSecond, int* piThird, unsigned short* pwLength, unsigned char* pbData);

/** Reads the detail tape (memoria de fita detalhe) block by block.
 *
 * @param[in] szFirst First value of the detail tape's range, digits; empty is refused (class 6).
 * @param[in] szSecond Last value of the range, digits; empty is refused.
 * @param[in] iMode Where the data goes: 0 printed; 1 written to szFile as hexadecimal text ("%02x "
 *     per byte); 2 copied into pbData; 3 both file and buffer; 4 and 6 buffer with the block's
 *     further words.
 * @param[in] bFirstRequest 1 for the first block of a reading, 0 for each next block while
 *     *piMoreBlocks is 1.
 * @param[in] szFile File of the hexadecimal text for modes 1 and 3 (see File locations), emptied on
 *     every call so it holds the last block; must not be null, nor empty in those modes.
 * @param[out] pbData Output: the block's bytes for modes 2, 3, 4 and 6.
 * @param[out] piLength Output: the number of bytes of the block.
 * @param[out] piMoreBlocks Output: 1 while more blocks follow (call again with bFirstRequest 0),
 *     else 0.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; the call writes no log line.
 * @par Buffers
 * pbData: at least 36863 bytes.
 */
int KORVA_Leitura_MFD(const char* szFirst, const char* szSecond, int iMode, int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);
/** Another name of KORVA_Leitura_MFD(), the same function.
 * @copydetails KORVA_Leitura_MFD */
int KORVA_EJ_Report(const char* szFirst, const char* szSecond, int iMode, int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);

/** Reads the detail tape block by block, by date range.
 *
 * @param[in] szFirstDate First date, DDMMYY, DDMMYYYY, DD/MM/YY or DD/MM/YYYY; an invalid date is
 *     refused (class 2).
 * @param[in] szSecondDate Last date, in the same form.
 * @param[in] iMode Where the data goes: 0 printed; 1 written to szFile as hexadecimal text ("%02x "
 *     per byte); 2 copied into pbData; 3 both file and buffer; 4 and 6 buffer with the block's
 *     further words.
 * @param[in] bFirstRequest 1 for the first block of a reading, 0 for each next block while
 *     *piMoreBlocks is 1.
 * @param[in] szFile File of the hexadecimal text for modes 1 and 3 (see File locations), emptied on
 *     every call so it holds the last block; must not be null, nor empty in those modes.
 * @param[out] pbData Output: the block's bytes for modes 2, 3, 4 and 6.
 * @param[out] piLength Output: the number of bytes of the block.
 * @param[out] piMoreBlocks Output: 1 while more blocks follow (call again with bFirstRequest 0),
 *     else 0.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 1 with *piLength -1
 *     when the printer refuses the date range; a failed begin step is returned without a log line.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a refused range leaves the
 * return code 0915 or 0703.
 * @par Buffers
 * pbData: at least 4527 bytes.
 */
int KORVA_Leitura_MFD_Data(const char* szFirstDate, const char* szSecondDate, int iMode, int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);
/** Another name of KORVA_Leitura_MFD_Data(), the same function.
 * @copydetails KORVA_Leitura_MFD_Data */
int KORVA_EJ_Report_By_Date(const char* szFirstDate, const char* szSecondDate, int iMode, int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);

/** Reads the detail tape block by block, by Z-counter (CRZ) range.
 *
 * @param[in] szFirstCounter First Z counter, digits.
 * @param[in] szSecondCounter Last Z counter, digits.
 * @param[in] iMode Where the data goes: 0 printed; 1 written to szFile as hexadecimal text ("%02x "
 *     per byte); 2 copied into pbData; 3 both file and buffer; 4 and 6 buffer with the block's
 *     further words.
 * @param[in] bFirstRequest 1 for the first block of a reading, 0 for each next block while
 *     *piMoreBlocks is 1.
 * @param[in] szFile File of the hexadecimal text for modes 1 and 3 (see File locations), emptied on
 *     every call so it holds the last block; must not be null, nor empty in those modes.
 * @param[out] pbData Output: the block's bytes for modes 2, 3, 4 and 6.
 * @param[out] piLength Output: the number of bytes of the block.
 * @param[out] piMoreBlocks Output: 1 while more blocks follow (call again with bFirstRequest 0),
 *     else 0.
 * @return 0 when the printer answered (a refusal is in the status record's return code); 1 on a
 *     link failure or a refused argument. No begin step runs: the port must be open.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * pbData: at least 4527 bytes.
 */
int KORVA_Leitura_MFD_CRZ(const char* szFirstCounter, const char* szSecondCounter, int iMode, int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);
/** Another name of KORVA_Leitura_MFD_CRZ(), the same function.
 * @copydetails KORVA_Leitura_MFD_CRZ */
int KORVA_EJ_Report_By_CRZ(const char* szFirstCounter, const char* szSecondCounter, int iMode, int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);

/** Runs the X reading as text and saves it to a file.
 *
 * @param[in] szFile File the reading is written to (see File locations): a text file, each line
 *     ended with CR LF, written under a temporary name beside it and given its name only when
 *     whole; a name that holds a link, a FIFO or another user's file is left as it is and refused
 *     (0x0801); null or empty is refused (0x0601).
 * @return 0 when the reading was saved; 1 when it was not: a link failure or the printer busy
 *     during the reading itself (link result 28: wait until a state query answers before asking
 *     again), or a file that cannot be made, written or named (parameter error 0x0801, the day log
 *     naming the file and why; nothing is left under its name and an earlier file there stays as it
 *     was); 28 when the printer stayed busy while the library read its firmware build, once per
 *     run, before the reading; the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_RelatorioFiscal_Salvar_LeituraX(const char* szFile);
/** Another name of KORVA_RelatorioFiscal_Salvar_LeituraX(), the same function.
 * @copydetails KORVA_RelatorioFiscal_Salvar_LeituraX */
int KORVA_RelatorioFiscalSalvarLeitX(const char* szFile);
/** Another name of KORVA_RelatorioFiscal_Salvar_LeituraX(), the same function.
 * @copydetails KORVA_RelatorioFiscal_Salvar_LeituraX */
int KORVA_Salvar_Leitura_X(const char* szFile);
/** Another name of KORVA_RelatorioFiscal_Salvar_LeituraX(), the same function.
 * @copydetails KORVA_RelatorioFiscal_Salvar_LeituraX */
int KORVA_Save_Report_X(const char* szFile);

/** Opens the fiscal day (abertura do dia).
 *
 * @return 0 when the printer carried out the day opening, after any number of busy answers within
 *     10 minutes (its command has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout());
 *     1 when it did not, also when the printer was still busy after those 10 minutes (link result
 *     28): the printer may still carry the day opening out, so never repeat it on that alone (see
 *     Error model); 28 when the printer stayed busy while the library read its firmware build, once
 *     per run, before the day opening, or what the journal takes of a day left over (read with an
 *     automatic file on) or the counters (read with the status corrections on) after it (the day
 *     opening was made) or, with the status corrections of KORVA_Serial_Configura_Comm_Timeout()
 *     on, for a printing error: before repeating it wait until a state query answers, then read the
 *     counters to see whether it was made (see Error model); the nonzero value of a failed begin
 *     step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; with an automatic file on,
 * counters the printer does not give when asked twice leave the result 0 with parameter error
 * 0x0800 and a log line: the day's "LX" record is missing, so its files are not made. So does a
 * last-document query that fails after the printer opened the day: the journal has no date for the
 * day, whose files are not made ("Dia de data n\xE3o lida" in temp_ctp.log).
 */
int KORVA_RelatorioFiscal_Abrir_Jornada(void);
/** Another name of KORVA_RelatorioFiscal_Abrir_Jornada(), the same function.
 * @copydetails KORVA_RelatorioFiscal_Abrir_Jornada */
int KORVA_Abrir_Dia(void);
/** Another name of KORVA_RelatorioFiscal_Abrir_Jornada(), the same function.
 * @copydetails KORVA_RelatorioFiscal_Abrir_Jornada */
int KORVA_Open_Day(void);
/** Another name of KORVA_RelatorioFiscal_Abrir_Jornada(), the same function.
 * @copydetails KORVA_RelatorioFiscal_Abrir_Jornada */
int KORVA_RelatorioFiscal_Abrir_Dia(void);

/** @} */

/** @name Queries
 */
/** @{ */

/** Reads the user's (the shop's) registration: CNPJ, IE and IM.
 *
 * @param[out] szUserData Output: 48 characters: CNPJ (18), state registration IE (15), municipal
 *     registration IM (15), each padded with blanks.
 * @return 0 when the printer answered; 1 when it did not or a buffer is null (parameter error of
 *     that argument); 28 when the printer stayed busy (at work on this or an earlier command: wait
 *     until a state query answers, then ask again); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szUserData: at least 49 bytes.
 */
int KORVA_Obter_Dados_Usuario(char* szUserData);
/** Another name of KORVA_Obter_Dados_Usuario(), the same function.
 * @copydetails KORVA_Obter_Dados_Usuario */
int KORVA_Get_User_Data(char* szUserData);

/** Reads the tax-rate table (tabela de aliquotas) with each rate's total of the day.
 *
 * @param[out] szTable Output: rows of 23 characters: the tax code (2, "T" ICMS or "S" ISS with its
 *     index), the rate in hundredths of a percent (4 digits), the day's total in cents (17 digits);
 *     then the rows of the totalisers F, I, N, FS, IS, NS, each its name in 6 characters and its
 *     total in cents (17 digits). A total the printer sends in more characters keeps the row's
 *     width: its zeros in front give way; one with more than 17 digits that count is never cut: the
 *     call gives 1 with link result 9 and the output holds the tax-rate rows alone.
 * @return 0 when the printer answered, after any number of busy answers within 10 minutes (its
 *     command has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout()); 1 when it did
 *     not, also when the printer was still busy after those 10 minutes (link result 28), or a
 *     buffer is null (parameter error of that argument); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szTable: at least 1266 bytes (rows of 23 characters).
 */
int KORVA_Obter_Tabela_Aliquotas(char* szTable);
/** Another name of KORVA_Obter_Tabela_Aliquotas(), the same function.
 * @copydetails KORVA_Obter_Tabela_Aliquotas */
int KORVA_Get_Vat_Table(char* szTable);

/** Reads the day's net sales taxed by ICMS.
 *
 * @param[out] szAmount Output: the amount in cents, 13 digits.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szAmount: at least 14 bytes.
 */
int KORVA_Obter_Venda_Liquida_ICMS(char* szAmount);
/** Another name of KORVA_Obter_Venda_Liquida_ICMS(), the same function.
 * @copydetails KORVA_Obter_Venda_Liquida_ICMS */
int KORVA_Get_ICMS_Liquid_Sale(char* szAmount);

/** Reads the day's net sales taxed by ISSQN.
 *
 * @param[out] szAmount Output: the amount in cents, 13 digits.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szAmount: at least 14 bytes.
 */
int KORVA_Obter_Venda_Liquida_ISSQN(char* szAmount);
/** Another name of KORVA_Obter_Venda_Liquida_ISSQN(), the same function.
 * @copydetails KORVA_Obter_Venda_Liquida_ISSQN */
int KORVA_Get_ISSQN_Liquid_Sale(char* szAmount);

/** Reads the day's total of the ICMS rates (the rows T of the tax table).
 *
 * @param[out] szAmount Output: the sum in cents, 13 digits.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szAmount: at least 14 bytes.
 */
int KORVA_Obter_Total_ICMS(char* szAmount);
/** Another name of KORVA_Obter_Total_ICMS(), the same function.
 * @copydetails KORVA_Obter_Total_ICMS */
int KORVA_Get_ICMS_Total(char* szAmount);

/** Reads the day's total of the ISS rates (the rows S of the tax table).
 *
 * @param[out] szAmount Output: the sum in cents, 13 digits.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szAmount: at least 14 bytes.
 */
int KORVA_Obter_Total_ISSQN(char* szAmount);
/** Another name of KORVA_Obter_Total_ISSQN(), the same function.
 * @copydetails KORVA_Obter_Total_ISSQN */
int KORVA_Get_ISSQN_Total(char* szAmount);

/** Reads the table of non-fiscal totalisers.
 *
 * @param[out] szTable Output: up to 20 rows of 34 characters: code (2 digits), name (15, padded
 *     with blanks), total in cents (13 digits), count (4 digits).
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szTable: at least 681 bytes (20 rows of 34 characters).
 */
int KORVA_Obter_Tabela_NaoFiscais(char* szTable);
/** Another name of KORVA_Obter_Tabela_NaoFiscais(), the same function.
 * @copydetails KORVA_Obter_Tabela_NaoFiscais */
int KORVA_Get_NonFiscal_Table(char* szTable);

/** Reads the table of management reports.
 *
 * @param[out] szTable Output: up to 20 rows of 21 characters: code (2 digits), name (15, padded
 *     with blanks), count (4 digits).
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szTable: at least 421 bytes (20 rows of 21 characters).
 */
int KORVA_Obter_Tabela_Relatorios_Gerenciais(char* szTable);
/** Another name of KORVA_Obter_Tabela_Relatorios_Gerenciais(), the same function.
 * @copydetails KORVA_Obter_Tabela_Relatorios_Gerenciais */
int KORVA_Get_ManagerReport_Table(char* szTable);
/** Another name of KORVA_Obter_Tabela_Relatorios_Gerenciais(), the same function.
 * @copydetails KORVA_Obter_Tabela_Relatorios_Gerenciais */
int KORVA_ObterTabelaRelatGerenc(char* szTable);

/** Reads the day's cancelled totals.
 *
 * @param[out] szTotals Output: the printer's three cancellation totals in cents, 17 digits each, in
 *     the printer's order.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szTotals: at least 52 bytes.
 */
int KORVA_Obter_Total_Cancelado(char* szTotals);
/** Another name of KORVA_Obter_Total_Cancelado(), the same function.
 * @copydetails KORVA_Obter_Total_Cancelado */
int KORVA_Get_Void_Total(char* szTotals);

/** Reads the day's taxed totals.
 *
 * @param[out] szTotals Output: three amounts in cents of 17 digits each: net ICMS sales, net ISS
 *     sales and the third taxed total.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szTotals: at least 52 bytes.
 */
int KORVA_Obter_Total_Aliquotas(char* szTotals);
/** Another name of KORVA_Obter_Total_Aliquotas(), the same function.
 * @copydetails KORVA_Obter_Total_Aliquotas */
int KORVA_Get_Vat_Total(char* szTotals);

/** Reads the day's gross sales (venda bruta).
 *
 * @param[out] szAmount Output: the amount in cents, 17 digits.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szAmount: at least 18 bytes.
 */
int KORVA_Obter_Total_Bruto(char* szAmount);
/** Another name of KORVA_Obter_Total_Bruto(), the same function.
 * @copydetails KORVA_Obter_Total_Bruto */
int KORVA_Get_Gross_Amount(char* szAmount);

/** Reads the day's discount totals.
 *
 * @param[out] szTotals Output: the printer's three discount totals in cents, 17 digits each, in the
 *     printer's order.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szTotals: at least 52 bytes.
 */
int KORVA_Obter_Total_Descontos(char* szTotals);
/** Another name of KORVA_Obter_Total_Descontos(), the same function.
 * @copydetails KORVA_Obter_Total_Descontos */
int KORVA_Get_Discount_Total(char* szTotals);

/** Reads the day's surcharge totals.
 *
 * @param[out] szTotals Output: the printer's three surcharge totals in cents, 17 digits each, in
 *     the printer's order.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szTotals: at least 52 bytes.
 */
int KORVA_Obter_Total_Acrescimos(char* szTotals);
/** Another name of KORVA_Obter_Total_Acrescimos(), the same function.
 * @copydetails KORVA_Obter_Total_Acrescimos */
int KORVA_Get_Increase_Total(char* szTotals);

/** Reads the four header lines (cliche) printed on every document.
 *
 * @param[out] szLines Output: the four lines, 40 characters each, padded with blanks.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szLines: at least 253 bytes.
 */
int KORVA_Obter_Cliche_Usuario(char* szLines);
/** Another name of KORVA_Obter_Cliche_Usuario(), the same function.
 * @copydetails KORVA_Obter_Cliche_Usuario */
int KORVA_Get_User_Cliche(char* szLines);

/** Reads the four header lines (cliche) at the printer's full width.
 *
 * @param[out] szLines Output: the four lines, 56 characters each, padded with blanks; cut to the
 *     documented size.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szLines: at least 253 bytes.
 */
int KORVA_Obter_Cliche_UsuarioEX(char* szLines);
/** Another name of KORVA_Obter_Cliche_UsuarioEX(), the same function.
 * @copydetails KORVA_Obter_Cliche_UsuarioEX */
int KORVA_Get_User_ClicheEX(char* szLines);

/** Reads the printer's number in the shop and the shop's number.
 *
 * @param[out] szNumbers Output: the ECF number (3 characters) followed by the shop number (4 or
 *     more).
 * @return 0 when the printer answered; 1 when it did not or a buffer is null (parameter error of
 *     that argument); 28 when the printer stayed busy (at work on this or an earlier command: wait
 *     until a state query answers, then ask again); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szNumbers: at least 47 bytes.
 */
int KORVA_Obter_Numero_ECF_Loja(char* szNumbers);
/** Another name of KORVA_Obter_Numero_ECF_Loja(), the same function.
 * @copydetails KORVA_Obter_Numero_ECF_Loja */
int KORVA_Get_ECF_Store_Number(char* szNumbers);

/** Reads the currency symbol the printer prints.
 *
 * @param[out] szSymbol Output: the symbol, up to 4 characters ("R$").
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szSymbol: at least 5 bytes.
 */
int KORVA_Obter_Simbolo_Moeda(char* szSymbol);
/** Another name of KORVA_Obter_Simbolo_Moeda(), the same function.
 * @copydetails KORVA_Obter_Simbolo_Moeda */
int KORVA_Get_Currency_Symbol(char* szSymbol);

/** Reads whether discounts on ISS items are allowed.
 *
 * @param[out] szSwitch Output: one character, as the printer answers.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szSwitch: at least 2 bytes.
 */
int KORVA_Obter_Desconto_Iss(char* szSwitch);
/** Another name of KORVA_Obter_Desconto_Iss(), the same function.
 * @copydetails KORVA_Obter_Desconto_Iss */
int KORVA_Get_Iss_Discount(char* szSwitch);

/** Reads the decimal places of quantities and unit prices.
 *
 * @param[out] szDecimals Output: six digits: the quantity decimals (3 digits) then the unit-price
 *     decimals (3 digits), "003002" for 3 and 2.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szDecimals: at least 7 bytes.
 */
int KORVA_Obter_Casas_Decimais(char* szDecimals);
/** Another name of KORVA_Obter_Casas_Decimais(), the same function.
 * @copydetails KORVA_Obter_Casas_Decimais */
int KORVA_Get_Decimal_Places(char* szDecimals);

/** Asks the printer for its state and gives the whole status record.
 *
 * @param[out] szStatus Output: 20 hexadecimal digits, five groups of four: parameter error, link
 *     result, printer status word, fiscal status word, return code. With the printer answering, the
 *     link result is 0 and the words are its own; without an open port the record as it stands, the
 *     printer not asked (result 1).
 * @return 0 when the printer answered; 1 when it did not (after its time-outs), when no port is
 *     open or when an output is null (parameter error of that argument); 28 when the printer stayed
 *     busy, or was still at work on the command before (call again until it answers, then read the
 *     counters or the document state to see whether that command took effect).
 * @par After a failure
 * Left as it was: a query that failed, and the first call's set-up a query may run, write nothing
 * (a null output excepted, which records its parameter error); the error model's table gives what
 * the queries show after each kind of failure.
 * @par Buffers
 * szStatus: at least 21 bytes.
 */
int KORVA_Obter_Estado_Impressora(char* szStatus);
/** Another name of KORVA_Obter_Estado_Impressora(), the same function.
 * @copydetails KORVA_Obter_Estado_Impressora */
int KORVA_Get_Printer_Status(char* szStatus);

/** Reads the grand total (GT), the printer's never-reset sales total.
 *
 * @param[out] szGrandTotal Output: the grand total in cents, 18 digits.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szGrandTotal: at least 19 bytes.
 */
int KORVA_Obter_GT(char* szGrandTotal);
/** Another name of KORVA_Obter_GT(), the same function.
 * @copydetails KORVA_Obter_GT */
int KORVA_Get_GT(char* szGrandTotal);

/** Reads the count of lines printed.
 *
 * @param[out] szCount Output: the count, nine digits.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szCount: at least 10 bytes.
 */
int KORVA_Obter_Linhas_Impressas(char* szCount);
/** Another name of KORVA_Obter_Linhas_Impressas(), the same function.
 * @copydetails KORVA_Obter_Linhas_Impressas */
int KORVA_Get_Lines_Printed(char* szCount);

/** Reads the count of lines printed in management reports.
 *
 * @param[out] szCount Output: the count, nine digits.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szCount: at least 10 bytes.
 */
int KORVA_Obter_Linhas_Impressas_RG(char* szCount);
/** Another name of KORVA_Obter_Linhas_Impressas_RG(), the same function.
 * @copydetails KORVA_Obter_Linhas_Impressas_RG */
int KORVA_Get_MR_Lines_Printed(char* szCount);

/** Reads the count of lines printed in credit and debit vouchers.
 *
 * @param[out] szCount Output: the count, nine digits.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szCount: at least 10 bytes.
 */
int KORVA_Obter_Linhas_Impressas_CCD(char* szCount);
/** Another name of KORVA_Obter_Linhas_Impressas_CCD(), the same function.
 * @copydetails KORVA_Obter_Linhas_Impressas_CCD */
int KORVA_Get_CCD_Lines_Printed(char* szCount);

/** Reads the count of lines printed in sales.
 *
 * @param[out] szCount Output: the count, nine digits.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szCount: at least 10 bytes.
 */
int KORVA_Obter_Linhas_Impressas_Vendas(char* szCount);
/** Another name of KORVA_Obter_Linhas_Impressas_Vendas(), the same function.
 * @copydetails KORVA_Obter_Linhas_Impressas_Vendas */
int KORVA_Get_Sale_Messages_Printed(char* szCount);
/** Another name of KORVA_Obter_Linhas_Impressas_Vendas(), the same function.
 * @copydetails KORVA_Obter_Linhas_Impressas_Vendas */
int KORVA_ObterLinhasImpressasVendas(char* szCount);

/** Reads the count of lines printed in payments.
 *
 * @param[out] szCount Output: the count, nine digits.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szCount: at least 10 bytes.
 */
int KORVA_Obter_Linhas_Impressas_Pagamentos(char* szCount);
/** Another name of KORVA_Obter_Linhas_Impressas_Pagamentos(), the same function.
 * @copydetails KORVA_Obter_Linhas_Impressas_Pagamentos */
int KORVA_Get_Payment_Messages_Printed(char* szCount);
/** Another name of KORVA_Obter_Linhas_Impressas_Pagamentos(), the same function.
 * @copydetails KORVA_Obter_Linhas_Impressas_Pagamentos */
int KORVA_ObterLinhasImpressasPagtos(char* szCount);

/** Reads the count of items sold.
 *
 * @param[out] szCount Output: the count, nine digits.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szCount: at least 10 bytes.
 */
int KORVA_Obter_Total_Itens_Vendidos(char* szCount);
/** Another name of KORVA_Obter_Total_Itens_Vendidos(), the same function.
 * @copydetails KORVA_Obter_Total_Itens_Vendidos */
int KORVA_Get_Total_Items_Sold(char* szCount);

/** Reads the fiscal memory's use.
 *
 * @param[out] szState Output: 18 digits, two nine-digit numbers: the two fields the printer answers
 *     for its fiscal memory's state, in its order; the library passes them on without a meaning of
 *     its own (the printer defines them).
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szState: at least 19 bytes.
 */
int KORVA_Obter_Estado_Memoria_Fiscal(char* szState);
/** Another name of KORVA_Obter_Estado_Memoria_Fiscal(), the same function.
 * @copydetails KORVA_Obter_Estado_Memoria_Fiscal */
int KORVA_Get_Fiscal_Memory_Stats(char* szState);
/** Another name of KORVA_Obter_Estado_Memoria_Fiscal(), the same function.
 * @copydetails KORVA_Obter_Estado_Memoria_Fiscal */
int KORVA_ObterEstadoMemoriaFiscal(char* szState);

/** Reads the detail-tape memory's use.
 *
 * @param[out] szState Output: two nine-digit numbers, as the printer reports the detail-tape
 *     memory's state.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szState: at least 19 bytes.
 */
int KORVA_Obter_Estado_MFD(char* szState);
/** Another name of KORVA_Obter_Estado_MFD(), the same function.
 * @copydetails KORVA_Obter_Estado_MFD */
int KORVA_Get_EJ_Stats(char* szState);

/** Reads the count of X readings printed.
 *
 * @param[out] szCount Output: the count, nine digits.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szCount: at least 10 bytes.
 */
int KORVA_Obter_Total_Leituras_X_Impressas(char* szCount);
/** Another name of KORVA_Obter_Total_Leituras_X_Impressas(), the same function.
 * @copydetails KORVA_Obter_Total_Leituras_X_Impressas */
int KORVA_Get_Report_X_Printed(char* szCount);
/** Another name of KORVA_Obter_Total_Leituras_X_Impressas(), the same function.
 * @copydetails KORVA_Obter_Total_Leituras_X_Impressas */
int KORVA_ObterTotalLeitXImpressas(char* szCount);

/** Reads the data of the fiscal day: its opening and its counters.
 *
 * @param[out] szDayData Output: 67 characters: opening date DDMMYYYY (8), opening time HHMMSS (6),
 *     two further date (8) and time (6) fields, six counters of 6 digits, and three flags "1" or
 *     "0".
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szDayData: at least 68 bytes.
 */
int KORVA_Obter_Dados_Jornada(char* szDayData);
/** Another name of KORVA_Obter_Dados_Jornada(), the same function.
 * @copydetails KORVA_Obter_Dados_Jornada */
int KORVA_Get_Journal_Data(char* szDayData);

/** Reads how many characters the printer prints on a line.
 *
 * @param[out] szCount Output: the count, three digits ("056").
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szCount: at least 4 bytes.
 */
int KORVA_Obter_Caracteres_Linha(char* szCount);
/** Another name of KORVA_Obter_Caracteres_Linha(), the same function.
 * @copydetails KORVA_Obter_Caracteres_Linha */
int KORVA_Get_Chars_Per_Line(char* szCount);

/** Reads the name of the operator set on the printer.
 *
 * @param[out] szOperator Output: the name, up to 20 characters.
 * @return 0 when the printer answered, after any number of busy answers within 10 minutes (its
 *     command has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout()); 1 when it did
 *     not, also when the printer was still busy after those 10 minutes (link result 28), or a
 *     buffer is null (parameter error of that argument); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szOperator: at least 21 bytes.
 */
int KORVA_Obter_Operador(char* szOperator);
/** Another name of KORVA_Obter_Operador(), the same function.
 * @copydetails KORVA_Obter_Operador */
int KORVA_Get_Operator(char* szOperator);

/** Reads the number of the last item sold on the open ticket.
 *
 * @param[out] szItem Output: the item number, three digits.
 * @return 0 when the printer answered; 1 when it did not or a buffer is null (parameter error of
 *     that argument); 28 when the printer stayed busy (at work on this or an earlier command: wait
 *     until a state query answers, then ask again); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szItem: at least 4 bytes.
 */
int KORVA_Obter_Numero_Ultimo_Item(char* szItem);
/** Another name of KORVA_Obter_Numero_Ultimo_Item(), the same function.
 * @copydetails KORVA_Obter_Numero_Ultimo_Item */
int KORVA_Get_Last_Item_Number(char* szItem);

/** Reads the kind, date, time and amount of the last document.
 *
 * @param[out] szDocument Output: 30 digits: the document kind (2: "01" fiscal ticket, "24"
 *     non-fiscal voucher, "27" and "28" credit and debit vouchers, "29" management report), date
 *     DDMMYYYY (8), time HHMMSS (6), amount in cents (14).
 * @return 0 when the printer answered; 1 when it did not or a buffer is null (parameter error of
 *     that argument); 28 when the printer stayed busy (at work on this or an earlier command: wait
 *     until a state query answers, then ask again); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szDocument: at least 31 bytes.
 */
int KORVA_Obter_Informacao_Ultimo_Documento(char* szDocument);
/** Another name of KORVA_Obter_Informacao_Ultimo_Documento(), the same function.
 * @copydetails KORVA_Obter_Informacao_Ultimo_Documento */
int KORVA_Get_Last_Doc_Info(char* szDocument);
/** Another name of KORVA_Obter_Informacao_Ultimo_Documento(), the same function.
 * @copydetails KORVA_Obter_Informacao_Ultimo_Documento */
int KORVA_ObterInfoUltimoDoc(char* szDocument);

/** Reads the number of the printer's current user registration.
 *
 * @param[out] szUserNumber Output: the user number, one digit. Must hold a text when handed in (it
 *     is not emptied first).
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szUserNumber: at least 2 bytes.
 */
int KORVA_Obter_Numero_Usuario(char* szUserNumber);
/** Another name of KORVA_Obter_Numero_Usuario(), the same function.
 * @copydetails KORVA_Obter_Numero_Usuario */
int KORVA_Get_User_Number(char* szUserNumber);

/** Reads the tax-rate table of the open ticket and its ICMS and ISS tax amounts.
 *
 * @param[out] szTable Output: rows of 23 characters as in KORVA_Obter_Tabela_Aliquotas(), with the
 *     open ticket's totals.
 * @param[out] szIcmsTotal Output: the ICMS tax of the ticket in cents (each T row's total times its
 *     rate).
 * @param[out] szIssTotal Output: the ISS tax of the ticket in cents (each S row's total times its
 *     rate).
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szTable: at least 533 bytes; szIcmsTotal, szIssTotal: at least 18 bytes each.
 */
int KORVA_Obter_Tabela_Aliquotas_Cupom(char* szTable, char* szIcmsTotal, char* szIssTotal);
/** Another name of KORVA_Obter_Tabela_Aliquotas_Cupom(), the same function.
 * @copydetails KORVA_Obter_Tabela_Aliquotas_Cupom */
int KORVA_Get_Vat_Table_Ticket(char* szTable, char* szIcmsTotal, char* szIssTotal);
/** Another name of KORVA_Obter_Tabela_Aliquotas_Cupom(), the same function.
 * @copydetails KORVA_Obter_Tabela_Aliquotas_Cupom */
int KORVA_ObterTabelaAliquotasCupom(char* szTable, char* szIcmsTotal, char* szIssTotal);

/** Reads the totals of the open ticket in one text.
 *
 * @param[out] szValues Output: 279 digits: the grand total (18), the gross sales (14), then 19
 *     amounts of 13 digits in cents (cancellations, discounts, surcharges, the taxed totals and the
 *     totalisers F, I, N, FS, IS, NS).
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szValues: at least 280 bytes.
 */
int KORVA_Obter_Valores_Cupom(char* szValues);
/** Another name of KORVA_Obter_Valores_Cupom(), the same function.
 * @copydetails KORVA_Obter_Valores_Cupom */
int KORVA_Get_Ticket_Values(char* szValues);

/** Reads the ICMS or ISS totals of the day of a given Z reduction.
 *
 * @param[in] iLetter 'T' (as an int) for the ICMS side, any other character for the ISS side.
 * @param[in] szReduction The Z-reduction counter whose day is asked, digits; empty is refused
 *     (1538).
 * @param[out] szTotals Output: the day's totals, the printer's data fields and up to 18 pairs of
 *     tax code and total; must hold a text when handed in.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null szTotals gives 259.
 * @par Buffers
 * szTotals: at least 602 bytes.
 */
int KORVA_Obter_Total_Jornada(int iLetter, const char* szReduction, char* szTotals);
/** Another name of KORVA_Obter_Total_Jornada(), the same function.
 * @copydetails KORVA_Obter_Total_Jornada */
int KORVA_Get_Journal_Total(int iLetter, const char* szReduction, char* szTotals);

/** Reads the ICMS or ISS totals of the day of a given Z reduction, the side given as a text.
 *
 * @param[in] szLetter "T" for the ICMS side, any other text for the ISS side (its first character
 *     counts; null is the ISS side).
 * @param[in] szReduction The Z-reduction counter whose day is asked, digits; empty is refused
 *     (1538).
 * @param[out] szTotals Output: the day's totals as for KORVA_Obter_Total_Jornada().
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null szTotals gives 259.
 * @par Buffers
 * szTotals: at least 602 bytes.
 */
int KORVA_Obter_Total_JornadaEX(const char* szLetter, const char* szReduction, char* szTotals);
/** Another name of KORVA_Obter_Total_JornadaEX(), the same function.
 * @copydetails KORVA_Obter_Total_JornadaEX */
int KORVA_Get_Journal_TotalEX(const char* szLetter, const char* szReduction, char* szTotals);

/** Reads the table of payment forms.
 *
 * @param[out] szTable Output: up to 20 rows of 44 characters: code (2 digits), name (15, padded
 *     with blanks), two amounts of 13 digits in cents and a flag character.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szTable: at least 881 bytes (20 rows of 44 characters), holding a text.
 */
int KORVA_Obter_Tabela_Pagamentos(char* szTable);
/** Another name of KORVA_Obter_Tabela_Pagamentos(), the same function.
 * @copydetails KORVA_Obter_Tabela_Pagamentos */
int KORVA_Get_Payment_Table(char* szTable);

/** Reads the printer's identity: serial number, model and the other identification fields.
 *
 * @param[out] szPrinterData Output: 108 characters: five fields of 20 characters (the serial number
 *     first) and one of 8.
 * @return 0 when the printer answered, after any number of busy answers within 10 minutes (its
 *     command has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout()); 1 when it did
 *     not, also when the printer was still busy after those 10 minutes (link result 28), or a
 *     buffer is null (parameter error of that argument); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szPrinterData: at least 109 bytes.
 */
int KORVA_Obter_Dados_Impressora(char* szPrinterData);
/** Another name of KORVA_Obter_Dados_Impressora(), the same function.
 * @copydetails KORVA_Obter_Dados_Impressora */
int KORVA_Get_Printer_Data(char* szPrinterData);

/** Reads the date and time the fiscal day was opened.
 *
 * @param[out] szDateTime Output: 14 digits, DDMMYYYYHHMMSS.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szDateTime: at least 15 bytes.
 */
int KORVA_Obter_Data_Hora_Jornada(char* szDateTime);
/** Another name of KORVA_Obter_Data_Hora_Jornada(), the same function.
 * @copydetails KORVA_Obter_Data_Hora_Jornada */
int KORVA_Get_Journal_Date_Time(char* szDateTime);

/** Reads the printer's clock.
 *
 * @param[out] szDateTime Output: 14 digits, DDMMYYYYHHMMSS.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szDateTime: at least 15 bytes, holding a text.
 */
int KORVA_Obter_Hora_Relogio(char* szDateTime);
/** Another name of KORVA_Obter_Hora_Relogio(), the same function.
 * @copydetails KORVA_Obter_Hora_Relogio */
int KORVA_Get_Real_Time_Clock(char* szDateTime);

/** Reads the printer's fourteen counters.
 *
 * @param[out] szCounters Output: 84 digits, fourteen counters of six: COO (document number) first,
 *     the Z-reduction counter second, the CCF (fiscal ticket number) eighth.
 * @return 0 when the printer answered; 1 when it did not or a buffer is null (parameter error of
 *     that argument); 28 when the printer stayed busy (at work on this or an earlier command: wait
 *     until a state query answers, then ask again); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szCounters: at least 85 bytes, holding a text.
 */
int KORVA_Obter_Contadores(char* szCounters);
/** Another name of KORVA_Obter_Contadores(), the same function.
 * @copydetails KORVA_Obter_Contadores */
int KORVA_Get_Counters(char* szCounters);

/** Reads the state of the open document.
 *
 * @param[out] szState Output: the document state, two digits ("00" none open, "01" fiscal ticket,
 *     up to "05"), followed by the document's number and amounts.
 * @return 0 when the printer answered; 1 when it did not or a buffer is null (parameter error of
 *     that argument); 28 when the printer stayed busy (at work on this or an earlier command: wait
 *     until a state query answers, then ask again); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szState: at least 57 bytes, holding a text.
 */
int KORVA_Obter_Estado_Cupom(char* szState);
/** Another name of KORVA_Obter_Estado_Cupom(), the same function.
 * @copydetails KORVA_Obter_Estado_Cupom */
int KORVA_Get_Ticket_Status(char* szState);

/** Reads the printer's status words and return code, with the return code's message.
 *
 * @param[out] szPrinterStatus Output: the printer status word as bits.
 * @param[out] szFiscalStatus Output: the fiscal status word as bits.
 * @param[out] szReturnCode Output: the return code, four hexadecimal digits.
 * @param[out] szMessage Output: the return code's message (see Return codes). After any failure the
 *     third output is empty and this one holds "Erro nao existente na tabela.", the message of no
 *     code: the cause is in the record (KORVA_Obter_Estado_Impressora()) and the day log. May be
 *     null: no message is written and the result is as for the other outputs.
 * @return 0 when the printer answered; 1 when it did not (after its time-outs), when no port is
 *     open or when an output is null (parameter error of that argument); 28 when the printer stayed
 *     busy, or was still at work on the command before (call again until it answers, then read the
 *     counters or the document state to see whether that command took effect).
 * @par After a failure
 * Left as it was: a query that failed, and the first call's set-up a query may run, write nothing
 * (a null output excepted, which records its parameter error); the error model's table gives what
 * the queries show after each kind of failure.
 * @par Buffers
 * szPrinterStatus, szFiscalStatus: at least 17 bytes each; szReturnCode: at least 5 bytes;
 * szMessage: at least 61 bytes.
 */
int KORVA_Obter_Estado_ImpressoraEX(char* szPrinterStatus, char* szFiscalStatus, char* szReturnCode, char* szMessage);
/** Another name of KORVA_Obter_Estado_ImpressoraEX(), the same function.
 * @copydetails KORVA_Obter_Estado_ImpressoraEX */
int KORVA_Get_Printer_StatusEX(char* szPrinterStatus, char* szFiscalStatus, char* szReturnCode, char* szMessage);

/** Reads the state of the printer's microswitches.
 *
 * @param[out] szState Output: one character as the printer answers; must hold a text when handed
 *     in.
 * @return 0 when the printer answered; 1 when it did not. No begin step runs: the port must be
 *     open.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szState: at least 2 bytes, holding a text.
 */
int KORVA_Obter_Estado_Microchaves(char* szState);
/** Another name of KORVA_Obter_Estado_Microchaves(), the same function.
 * @copydetails KORVA_Obter_Estado_Microchaves */
int KORVA_Get_Dipswitch_State(char* szState);

/** Reads the printer's own log of commands.
 *
 * @param[out] szLog Output: the log text, up to 270 characters.
 * @param[out] szSize Output: the log text's length, three digits.
 * @return 0 when the printer answered; 1 when it did not. No begin step runs: the port must be
 *     open.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szLog: at least 271 bytes; szSize: at least 4 bytes.
 */
int KORVA_Obter_Log_Comandos(char* szLog, char* szSize);
/** Another name of KORVA_Obter_Log_Comandos(), the same function.
 * @copydetails KORVA_Obter_Log_Comandos */
int KORVA_Get_Command_Log(char* szLog, char* szSize);

/** Reads the data of an item of the open document.
 *
 * @param[in] szItem Item number, digits.
 * @param[out] szItemData Output: 75 characters: item code (14), quantity (8 digits), unit (3), unit
 *     price (12 digits), tax code (2) and three amounts of 12 digits in cents.
 * @return 0 when the printer answered; 1 when it did not or a buffer is null (parameter error of
 *     that argument); 28 when the printer stayed busy (at work on this or an earlier command: wait
 *     until a state query answers, then ask again); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1); with no fiscal ticket or non-fiscal document open the return code is 0101.
 * @par Buffers
 * szItemData: at least 76 bytes.
 */
int KORVA_Obter_Informacao_Item(const char* szItem, char* szItemData);
/** Another name of KORVA_Obter_Informacao_Item(), the same function.
 * @copydetails KORVA_Obter_Informacao_Item */
int KORVA_Get_Item_Information(const char* szItem, char* szItemData);

/** Reads whether the printer cuts the paper after each document.
 *
 * @param[out] piState Output: 1 when it does, 0 when not.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 */
int KORVA_Obter_Estado_Corte_Papel(int* piState);
/** Another name of KORVA_Obter_Estado_Corte_Papel(), the same function.
 * @copydetails KORVA_Obter_Estado_Corte_Papel */
int KORVA_Get_Paper_Cut_Status(int* piState);

/** Reads whether the printer runs the Z reduction by itself.
 *
 * @param[out] piState Output: 1 when it does, 0 when not.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 */
int KORVA_Obter_Estado_ReducaoZ_Automatica(int* piState);
/** Another name of KORVA_Obter_Estado_ReducaoZ_Automatica(), the same function.
 * @copydetails KORVA_Obter_Estado_ReducaoZ_Automatica */
int KORVA_Get_Report_Z_Auto_Mode(int* piState);

/** Reads whether the printer is on daylight saving time.
 *
 * @param[out] piState Output: 1 when it is, 0 when not.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 */
int KORVA_Obter_Estado_Horario_Verao(int* piState);
/** Another name of KORVA_Obter_Estado_Horario_Verao(), the same function.
 * @copydetails KORVA_Obter_Estado_Horario_Verao */
int KORVA_Get_Day_Light_Saving_Mode(int* piState);

/** Gives the library's version, without a printer.
 *
 * @param[out] szVersion Output: "4.6.0".
 * @return 0, also under a refused root (the call needs no file there); 1 for a null buffer
 *     (parameter error 257).
 * @par After a failure
 * A null buffer leaves the parameter error 257 and zeros in the other four values; otherwise
 * nothing of its own, a refused root included: the parameter error is cleared, as every call that
 * logs clears it, and the other four values stay as the previous call left them.
 * @par Buffers
 * szVersion: at least 6 bytes.
 */
int KORVA_Obter_Versao_DLL(char* szVersion);
/** Another name of KORVA_Obter_Versao_DLL(), the same function.
 * @copydetails KORVA_Obter_Versao_DLL */
int KORVA_Get_DLL_Version(char* szVersion);

/** Reads the version and date of the printer's basic software (software basico).
 *
 * @param[out] szVersion Output: the version, up to 8 characters.
 * @param[out] szDate Output: its date, DDMMYYYY.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szVersion, szDate: at least 9 bytes each.
 */
int KORVA_Obter_Versao_SWBasico(char* szVersion, char* szDate);
/** Another name of KORVA_Obter_Versao_SWBasico(), the same function.
 * @copydetails KORVA_Obter_Versao_SWBasico */
int KORVA_Get_BasicSW_Version(char* szVersion, char* szDate);

/** Reads the version, date and time of the printer's basic software.
 *
 * @param[out] szVersion Output: the version, up to 8 characters.
 * @param[out] szDate Output: its date, DDMMYYYY.
 * @param[out] szTime Output: its time, HHMMSS.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szVersion, szDate: at least 9 bytes each; szTime: at least 7 bytes.
 */
int KORVA_Obter_Versao_SWBasicoEX(char* szVersion, char* szDate, char* szTime);
/** Another name of KORVA_Obter_Versao_SWBasicoEX(), the same function.
 * @copydetails KORVA_Obter_Versao_SWBasicoEX */
int KORVA_Get_BasicSW_VersionEX(char* szVersion, char* szDate, char* szTime);

/** Gives the printer's national code (codigo nacional de identificacao de ECF) and the name of its
 * regulatory file.
 *
 * @param[out] szCode Output: the six-digit national code of the printer's model and firmware build
 *     ("000000" when the table has none); null: not written.
 * @param[out] szFileName Output: the regulatory file name: the code, serial number characters 7 to
 *     20, the printer's date DDMMYYYY and ".txt"; null: not written.
 * @return 0 when the printer answered, also with a null output (neither output is required); 1 when
 *     it did not; 28 when the printer stayed busy (at work on this or an earlier command: wait
 *     until a state query answers, then ask again); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * szCode: at least 7 bytes; szFileName: at least 33 bytes.
 */
int KORVA_Obter_Codigo_Nacional_ECF(char* szCode, char* szFileName);
/** Another name of KORVA_Obter_Codigo_Nacional_ECF(), the same function.
 * @copydetails KORVA_Obter_Codigo_Nacional_ECF */
int KORVA_Get_ECF_National_Code(char* szCode, char* szFileName);

/** Reads whether the printer rounds or truncates, and its manufacture flag.
 *
 * @param[out] szRounding Output: one character, "S" when the printer rounds item totals, else it
 *     truncates.
 * @param[out] szManufacture Output: one character, the printer's manufacture flag as it answers.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szRounding, szManufacture: at least 2 bytes each.
 */
int KORVA_Obter_Arredonda_Trunca_Fabricacao(char* szRounding, char* szManufacture);
/** Another name of KORVA_Obter_Arredonda_Trunca_Fabricacao(), the same function.
 * @copydetails KORVA_Obter_Arredonda_Trunca_Fabricacao */
int KORVA_Get_Round_Trunc_Manufact(char* szRounding, char* szManufacture);
/** Another name of KORVA_Obter_Arredonda_Trunca_Fabricacao(), the same function.
 * @copydetails KORVA_Obter_Arredonda_Trunca_Fabricacao */
int KORVA_ObterArredondaTruncaFab(char* szRounding, char* szManufacture);

/** Reads the gross sales of the day and of the last Z reduction.
 *
 * @param[out] szDayGrossSale Output: the day's gross sales in cents, digits.
 * @param[out] szLastReductionGrossSale Output: the gross sales of the last Z reduction in cents,
 *     digits.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szDayGrossSale, szLastReductionGrossSale: at least 24 bytes each.
 */
int KORVA_Obter_Venda_Bruta(char* szDayGrossSale, char* szLastReductionGrossSale);
/** Another name of KORVA_Obter_Venda_Bruta(), the same function.
 * @copydetails KORVA_Obter_Venda_Bruta */
int KORVA_Get_Gross_Sale(char* szDayGrossSale, char* szLastReductionGrossSale);

/** Reads the day's total of change given.
 *
 * @param[out] szAmount Output: the amount in cents, 13 digits.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szAmount: at least 14 bytes.
 */
int KORVA_Obter_Total_Troco(char* szAmount);
/** Another name of KORVA_Obter_Total_Troco(), the same function.
 * @copydetails KORVA_Obter_Total_Troco */
int KORVA_Get_Total_Change(char* szAmount);

/** @} */

/** @name Memory files, signatures and messages
 */
/** @{ */

/** Reads the printer's firmware build and whether it can sign the DS key.
 *
 * @param[out] szBuild Output: the firmware build, three digits.
 * @param[out] piDsKeySupport Output: 1 when the printer supports the newer record-by-record
 *     fiscal-memory dump, else 0.
 * @return 0 when the printer answered; 1 when it did not or a buffer is null (parameter error of
 *     that argument); 28 when the printer stayed busy (at work on this or an earlier command: wait
 *     until a state query answers, then ask again); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1); the call writes no log line.
 * @par Buffers
 * szBuild: at least 4 bytes.
 */
int KORVA_Get_Firmware_Build(char* szBuild, int* piDsKeySupport);

/** Gives the printer's DS key as a block signed with the key of the DS-key block (setting
 * DsKeyFile).
 *
 * @param[out] szSignedBlock Output: the signed block, 1280 hexadecimal characters.
 * @return 0 when the block is written; 1 when the printer did not answer or the signing key is
 *     missing or unreadable (a log line says why); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; the call writes no log line
 * and the DS key never reaches the log.
 * @par Buffers
 * szSignedBlock: at least 1281 bytes.
 */
int KORVA_Get_DS_Key(char* szSignedBlock);

/** Gives the message of a printer return code (see Return codes).
 *
 * @param[in] szReturnCode The return code, four hexadecimal digits in either case; only the first
 *     four characters count.
 * @param[out] szMessage Output: the message, up to 60 characters; "Erro nao existente na tabela."
 *     for a code not in the table.
 * @return 0 when the code is in the table; 1 when it is not, or when szMessage is null (nothing is
 *     written).
 * @par After a failure
 * Never touched: no printer, no log line.
 * @par Buffers
 * szMessage: at least 61 bytes.
 */
int KORVA_Obter_Mensagem_Erro(const char* szReturnCode, char* szMessage);
/** Another name of KORVA_Obter_Mensagem_Erro(), the same function.
 * @copydetails KORVA_Obter_Mensagem_Erro */
int KORVA_Get_Error_Message(const char* szReturnCode, char* szMessage);

/** Downloads the detail tape of a range into a binary file.
 *
 * @param[in] szStart Start of the range: a date DDMMYYYY or a Z counter, by iRangeKind.
 * @param[in] szEnd End of the range, in the same form.
 * @param[in] iRangeKind 0 dates, 1 Z counters; any other value returns 1.
 * @param[in] szPrefix Path and start of the file name: the file is prefix_START_END.bin (dates) or
 *     prefix_CRZ_START_END.bin (Z counters); its folder is created.
 * @return 0 when the run made every file it was asked for; 1 when it did not (a refused argument, a
 *     failed download, an unreadable dump or a file that could not be written; no partial file is
 *     left under a final name); the nonzero value of a failed begin step; 28 when the printer
 *     stayed busy (at work on this or an earlier command: wait until a state query answers, then
 *     ask again).
 * @par After a failure
 * The parameter error of a refused argument, or the status of the printer command that failed; the
 * run's log lines say which step stopped.
 */
int KORVA_Obter_Arquivo_MFD(const char* szStart, const char* szEnd, int iRangeKind, const char* szPrefix);

/** Downloads the fiscal memory and the detail tape of a range and makes the regulatory files from
 * them.
 *
 * @param[in] szStart Start of the range, by iRangeType: a date DDMMYYYY, a Z counter (CRZ) or a
 *     document number (COO), as digits.
 * @param[in] szEnd End of the range, in the same form as the start.
 * @param[in] iRangeType 0 dates, 1 Z counters (CRZ), 2 document numbers (COO), 3 the whole memory
 *     (start and end not read).
 * @param[in] iMirror Mirror and XML selection: the low byte picks the document kinds of the text
 *     mirror (prefix_ESP.txt): 1 fiscal tickets and their cancellations, 2 Z reductions, 4 printed
 *     fiscal-memory readings, 8 readings, day openings and interventions, 16 management reports, 32
 *     credit and debit vouchers, 64 non-fiscal vouchers, 128 voucher cancellations and payment
 *     reversals (0xFF every kind); the high byte picks the same kinds for the XML file of the
 *     coupons; 0 none. 0x01FF is every kind in the mirror and the fiscal tickets in the XML file.
 * @param[in] iCotepe Ato COTEPE 17/04 file (prefix_CTP.txt): 0 none; type 1 the fiscal-memory
 *     registers, 2 the detail-tape documents, 3 both with the remote-document lists, 4 both, 5 the
 *     fiscal memory with the whole detail tape in a second file (suffix _Ampliado); add 8 for the
 *     PAF-ECF file (prefix_PAF.txt), so 8 + 3 is type 3 with PAF-ECF; add 20 for the later layout
 *     limited to the range.
 * @param[in] iSintegraSped Sintegra and SPED selection: the low byte picks the Sintegra registers
 *     (prefix_SIN.txt): 1 60M, 2 60A, 4 60D, 8 60I, 16 60R, 32 75, 64 10, 11 and 90 (0x7F all); the
 *     high byte part is the SPED profile (prefix_SPED.txt): 256 C400-C495 by coupon, 512 by item
 *     totals (C425), 768 the short form, 1024 every register with C495; 0 none. 0x7F | 1024 is
 *     every Sintegra register and the full SPED file.
 * @param[in] szPrefix Path and base name of the files written: the prefix followed by _CTP.txt,
 *     _PAF.txt, _ESP.txt, _.xml, _SIN.txt, _SPED.txt (see File locations).
 * @return 0 when the run made every file it was asked for; 1 when it did not (a refused argument, a
 *     failed download, an unreadable dump or a file that could not be written; no partial file is
 *     left under a final name); the nonzero value of a failed begin step; with the EAD setting on,
 *     the Ato COTEPE and mirror files are signed.
 * @par After a failure
 * The parameter error of a refused argument, or the status of the printer command that failed; the
 * run's log lines say which step stopped.
 */
int KORVA_Obter_Dados_MF_MFD(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix);
/** Another name of KORVA_Obter_Dados_MF_MFD(), the same function.
 * @copydetails KORVA_Obter_Dados_MF_MFD */
int KORVA_Get_FM_MFD_Data(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix);

/** Downloads the memories of a range and makes the regulatory files, reporting the download's
 * progress.
 *
 * @param[in] szStart Start of the range, by iRangeType: a date DDMMYYYY, a Z counter (CRZ) or a
 *     document number (COO), as digits.
 * @param[in] szEnd End of the range, in the same form as the start.
 * @param[in] iRangeType 0 dates, 1 Z counters (CRZ), 2 document numbers (COO), 3 the whole memory
 *     (start and end not read).
 * @param[in] iMirror Mirror and XML selection: the low byte picks the document kinds of the text
 *     mirror (prefix_ESP.txt): 1 fiscal tickets and their cancellations, 2 Z reductions, 4 printed
 *     fiscal-memory readings, 8 readings, day openings and interventions, 16 management reports, 32
 *     credit and debit vouchers, 64 non-fiscal vouchers, 128 voucher cancellations and payment
 *     reversals (0xFF every kind); the high byte picks the same kinds for the XML file of the
 *     coupons; 0 none. 0x01FF is every kind in the mirror and the fiscal tickets in the XML file.
 * @param[in] iCotepe Ato COTEPE 17/04 file (prefix_CTP.txt): 0 none; type 1 the fiscal-memory
 *     registers, 2 the detail-tape documents, 3 both with the remote-document lists, 4 both, 5 the
 *     fiscal memory with the whole detail tape in a second file (suffix _Ampliado); add 8 for the
 *     PAF-ECF file (prefix_PAF.txt), so 8 + 3 is type 3 with PAF-ECF; add 20 for the later layout
 *     limited to the range.
 * @param[in] iSintegraSped Sintegra and SPED selection: the low byte picks the Sintegra registers
 *     (prefix_SIN.txt): 1 60M, 2 60A, 4 60D, 8 60I, 16 60R, 32 75, 64 10, 11 and 90 (0x7F all); the
 *     high byte part is the SPED profile (prefix_SPED.txt): 256 C400-C495 by coupon, 512 by item
 *     totals (C425), 768 the short form, 1024 every register with C495; 0 none. 0x7F | 1024 is
 *     every Sintegra register and the full SPED file.
 * @param[in] szPrefix Path and base name of the files written: the prefix followed by _CTP.txt,
 *     _PAF.txt, _ESP.txt, _.xml, _SIN.txt, _SPED.txt (see File locations).
 * @param[out] szProgress Output: an estimate of the download's progress in hundredths of a percent,
 *     0 to 9999, as digits, written while the call runs, never going back: a range reading counts
 *     the blocks read times 9500 over the number of documents the range spans, a whole detail tape
 *     the bytes read over an estimate of its size. So it may stop anywhere short of 9999 on a
 *     complete run, and on a default-generation printer, whose first block does not name the
 *     range's documents, it stays 0 to the end: the result, not the progress, says the run
 *     completed. Null is taken: the run is the same, with no progress written.
 * @return 0 when the run made every file it was asked for; 1 when it did not (a refused argument, a
 *     failed download, an unreadable dump or a file that could not be written; no partial file is
 *     left under a final name); the nonzero value of a failed begin step; with the EAD setting on,
 *     the Ato COTEPE and mirror files are signed.
 * @par After a failure
 * The parameter error of a refused argument, or the status of the printer command that failed; the
 * run's log lines say which step stopped.
 * @par Buffers
 * szProgress: at least 12 bytes.
 */
int KORVA_Obter_Dados_MF_MFD_Progresso(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix, char* szProgress);
/** Another name of KORVA_Obter_Dados_MF_MFD_Progresso(), the same function.
 * @copydetails KORVA_Obter_Dados_MF_MFD_Progresso */
int KORVA_Get_FM_MFD_Data_Progress(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix, char* szProgress);

/** Makes the regulatory files of a range from dump files the caller already has.
 *
 * @param[in] szStart Start of the range, by iRangeType: a date DDMMYYYY, a Z counter (CRZ) or a
 *     document number (COO), as digits.
 * @param[in] szEnd End of the range, in the same form as the start.
 * @param[in] iRangeType 0 dates, 1 Z counters (CRZ), 2 document numbers (COO), 3 the whole memory
 *     (start and end not read).
 * @param[in] iMirror Mirror and XML selection: the low byte picks the document kinds of the text
 *     mirror (prefix_ESP.txt): 1 fiscal tickets and their cancellations, 2 Z reductions, 4 printed
 *     fiscal-memory readings, 8 readings, day openings and interventions, 16 management reports, 32
 *     credit and debit vouchers, 64 non-fiscal vouchers, 128 voucher cancellations and payment
 *     reversals (0xFF every kind); the high byte picks the same kinds for the XML file of the
 *     coupons; 0 none. 0x01FF is every kind in the mirror and the fiscal tickets in the XML file.
 * @param[in] iCotepe Ato COTEPE 17/04 file (prefix_CTP.txt): 0 none; type 1 the fiscal-memory
 *     registers, 2 the detail-tape documents, 3 both with the remote-document lists, 4 both, 5 the
 *     fiscal memory with the whole detail tape in a second file (suffix _Ampliado); add 8 for the
 *     PAF-ECF file (prefix_PAF.txt), so 8 + 3 is type 3 with PAF-ECF; add 20 for the later layout
 *     limited to the range.
 * @param[in] iSintegraSped Sintegra and SPED selection: the low byte picks the Sintegra registers
 *     (prefix_SIN.txt): 1 60M, 2 60A, 4 60D, 8 60I, 16 60R, 32 75, 64 10, 11 and 90 (0x7F all); the
 *     high byte part is the SPED profile (prefix_SPED.txt): 256 C400-C495 by coupon, 512 by item
 *     totals (C425), 768 the short form, 1024 every register with C495; 0 none. 0x7F | 1024 is
 *     every Sintegra register and the full SPED file.
 * @param[in] szPrefix Path and base name of the files written: the prefix followed by _CTP.txt,
 *     _PAF.txt, _ESP.txt, _.xml, _SIN.txt, _SPED.txt (see File locations).
 * @param[in] szMfFile Fiscal-memory dump file (as written by KORVA_Obter_Arquivos_Binarios()); a
 *     file that is not one is refused with 0x0B08, and one not read whole (a cut dump) fails with
 *     0x0B08: a dump of generation 3 or 4 (the printer's 108-byte header in front) must end with
 *     its end marker, so one cut between two blocks, or the header alone, fails too. A
 *     default-generation dump may end without a marker (the old dump, the record dump of builds
 *     before 292): one cut between two blocks cannot be told from a whole one and is read as it
 *     stands.
 * @param[in] szMfdFile Detail-tape dump file: a range dump, a whole-tape dump, a journal or a day
 *     of the segmented download's cache; a file that is not one is refused with 0x0B08 as well (the
 *     one code of a refused dump: the day log's cause line names argument 9), and one not read
 *     whole, or a journal day the library's own check of its records refuses (cut anywhere, or with
 *     bytes no recorder wrote), fails with 0x0B09, with a log line saying why and no file made.
 *
 * No printer is needed, except with range type 3 or a whole-tape dump: then the detail tape of the
 * range is read again from the printer, whose port must be open. Which dump each output needs, and
 * the range types it takes (another type is refused with 0x0903):
 *
 * | Output | Dump files | Range types |
 * |---|---|---|
 * | text mirror and XML (iMirror) | detail tape | 0, 1, 2, 3 |
 * | Ato COTEPE type 1 | fiscal memory | 0, 1, 3 |
 * | Ato COTEPE type 2 or 4 | detail tape | 0, 1, 3 |
 * | Ato COTEPE type 3 or 5, PAF-ECF (8 and over) | both | 0, 1, 3 |
 * | Sintegra and SPED (iSintegraSped) | detail tape | 0, 3 |
 * @return 0 when the run made every file it was asked for; 1 when it did not (a refused argument,
 *     an unreadable dump, a failed re-read of the detail tape or a file that could not be written;
 *     no partial file is left under a final name). No begin step runs.
 * @par After a failure
 * The parameter error of a refused argument, or the status of the printer command that failed; the
 * run's log lines say which step stopped.
 */
int KORVA_Obter_Dados_Arquivos_MF_MFD(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix, const char* szMfFile, const char* szMfdFile);
/** Another name of KORVA_Obter_Dados_Arquivos_MF_MFD(), the same function.
 * @copydetails KORVA_Obter_Dados_Arquivos_MF_MFD */
int KORVA_Get_Data_Files(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix, const char* szMfFile, const char* szMfdFile);
/** Another name of KORVA_Obter_Dados_Arquivos_MF_MFD(), the same function.
 * @copydetails KORVA_Obter_Dados_Arquivos_MF_MFD */
int KORVA_ObterDadosArquivosMFMFD(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix, const char* szMfFile, const char* szMfdFile);

/** Downloads the fiscal memory and the detail tape of a range into dump files, without processing
 * them.
 *
 * @param[in] szStart Start of the range, by iRangeType: a date DDMMYYYY, a Z counter (CRZ) or a
 *     document number (COO), as digits.
 * @param[in] szEnd End of the range, in the same form as the start.
 * @param[in] iRangeType 0 dates, 1 Z counters (CRZ), 2 document numbers (COO), 3 the whole memory
 *     (start and end not read).
 * @param[in] szMfFile Fiscal-memory dump file; null or empty skips the fiscal memory.
 * @param[in] szMfdFile Detail-tape dump file; null or empty skips the detail tape.
 * @return 0 when the run made every file it was asked for; 1 when it did not (a refused argument, a
 *     failed download, an unreadable dump or a file that could not be written; no partial file is
 *     left under a final name); the nonzero value of a failed begin step; 28 when the printer
 *     stayed busy (at work on this or an earlier command: wait until a state query answers, then
 *     ask again).
 * @par After a failure
 * The parameter error of a refused argument, or the status of the printer command that failed; the
 * run's log lines say which step stopped.
 */
int KORVA_Obter_Arquivos_Binarios(const char* szStart, const char* szEnd, int iRangeType, const char* szMfFile, const char* szMfdFile);
/** Another name of KORVA_Obter_Arquivos_Binarios(), the same function.
 * @copydetails KORVA_Obter_Arquivos_Binarios */
int KORVA_Get_Binary_Files(const char* szStart, const char* szEnd, int iRangeType, const char* szMfFile, const char* szMfdFile);

/** Dumps the whole fiscal memory into a binary file.
 *
 * @param[in] szFile The dump file (see File locations); null gives 2305, a name that can be neither
 *     read nor created class 8.
 * @return 0 when the run made every file it was asked for; 1 when it did not (a refused argument, a
 *     failed download, an unreadable dump or a file that could not be written; no partial file is
 *     left under a final name); the nonzero value of a failed begin step; 28 when the printer
 *     stayed busy (at work on this or an earlier command: wait until a state query answers, then
 *     ask again); a record whose length disagrees with the bytes it carries fails it (link result
 *     12), and from build 292 on, or on a printer of generation 3 or 4, so does a closing reply
 *     that is not the dump's end marker (0x0B08), the file not written.
 * @par After a failure
 * The parameter error of a refused argument, or the status of the printer command that failed; the
 * run's log lines say which step stopped.
 */
int KORVA_Salvar_Binario_MF(const char* szFile);
/** Another name of KORVA_Salvar_Binario_MF(), the same function.
 * @copydetails KORVA_Salvar_Binario_MF */
int KORVA_Save_FM_Bin_File(const char* szFile);

/** Dumps the whole fiscal memory into a binary file; the same as KORVA_Salvar_Binario_MF().
 *
 * @param[in] szFile The dump file (see File locations).
 * @return 0 when the run made every file it was asked for; 1 when it did not (a refused argument, a
 *     failed download, an unreadable dump or a file that could not be written; no partial file is
 *     left under a final name); the nonzero value of a failed begin step; 28 when the printer
 *     stayed busy (at work on this or an earlier command: wait until a state query answers, then
 *     ask again).
 * @par After a failure
 * The parameter error of a refused argument, or the status of the printer command that failed; the
 * run's log lines say which step stopped.
 */
int KORVA_Obter_Arquivo_Binario_MF(const char* szFile);
/** Another name of KORVA_Obter_Arquivo_Binario_MF(), the same function.
 * @copydetails KORVA_Obter_Arquivo_Binario_MF */
int KORVA_Get_Bin_FM_File(const char* szFile);

/** Dumps the whole fiscal memory into a binary file; the same as KORVA_Salvar_Binario_MF() without
 * the argument line in the log.
 *
 * @param[in] szFile The dump file (see File locations).
 * @return 0 when the run made every file it was asked for; 1 when it did not (a refused argument, a
 *     failed download, an unreadable dump or a file that could not be written; no partial file is
 *     left under a final name); the nonzero value of a failed begin step; 28 when the printer
 *     stayed busy (at work on this or an earlier command: wait until a state query answers, then
 *     ask again).
 * @par After a failure
 * The parameter error of a refused argument, or the status of the printer command that failed; the
 * run's log lines say which step stopped.
 */
int KORVA_Obter_Binario_MF(const char* szFile);
/** Another name of KORVA_Obter_Binario_MF(), the same function.
 * @copydetails KORVA_Obter_Binario_MF */
int KORVA_Get_FM_Bin_File(const char* szFile);

/** Counts the fiscal memory's records of each area.
 *
 * @param[out] szCounts Output: 72 digits, eighteen counts of four, one per area; must hold a text
 *     when handed in.
 * @return 0 when the counts are written; 1 when no record was counted, a query failed or the buffer
 *     is null; the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szCounts: at least 73 bytes, holding a text.
 */
int KORVA_Obter_Quantidade_Registros_da_MF(char* szCounts);
/** Another name of KORVA_Obter_Quantidade_Registros_da_MF(), the same function.
 * @copydetails KORVA_Obter_Quantidade_Registros_da_MF */
int KORVA_Get_Records_Configurations_from_MF(char* szCounts);

/** Writes the mirror of the fiscal-memory reading (espelho da LMF) from a fiscal-memory dump file
 * (no printer needed).
 *
 * @param[in] szMfFile Fiscal-memory dump file; one not read whole gives no mirror (a dump of
 *     generation 3 or 4 cut between two blocks, without its end marker, among them; a
 *     default-generation dump so cut cannot be told from a whole one).
 * @param[in] szPrefix Path and base name of the mirror: the file is \<prefix\>DOC_ESP.txt (the
 *     function puts DOC after the prefix).
 * @param[in] szMirror Kind of reading, a number as text (the mirror selection).
 * @param[in] szRangeKind "0" dates, "1" Z counters; any other value is refused with 0x0007.
 * @param[in] szStart Start of the range: DDMMYYYY or a Z counter.
 * @param[in] szEnd End of the range, in the same form.
 * @return 0 when the mirror is written (and signed while the EAD setting is on); 1 when not. No
 *     begin step runs.
 * @par After a failure
 * 0x0007 for any range refused (its kind, a date that is none, a start after the end, a Z counter
 * below 1): a code of this function's own, kept as callers of this function know it, not class x
 * 256 + argument (the day log names it as a code, never as argument 7); 0x0800 when the dump's
 * printer cannot be identified; 0x0801 when the dump's name is refused before anything is read
 * (nothing, a link, a folder or a FIFO at it, or another user's file, folder or link on the way
 * where others may write; the day log says which); 0x0802 for a prefix too long for the mirror's
 * name, or whose file cannot be written.
 */
int KORVA_Obter_Espelho_LMF(const char* szMfFile, const char* szPrefix, const char* szMirror, const char* szRangeKind, const char* szStart, const char* szEnd);
/** Another name of KORVA_Obter_Espelho_LMF(), the same function.
 * @copydetails KORVA_Obter_Espelho_LMF */
int KORVA_Get_LMF_Mirror(const char* szMfFile, const char* szPrefix, const char* szMirror, const char* szRangeKind, const char* szStart, const char* szEnd);

/** Cuts an Ato COTEPE 17/04 file into one file per Z reduction, named after the input and the Z
 * counter.
 *
 * @param[in] szFile The Ato COTEPE file; the pieces are written in its folder.
 * @return 0 when the whole file was read and cut; 1 when the path is 1024 characters or longer, the
 *     file cannot be read or cut, or a piece cannot be written or named (each piece is written
 *     under a private name and named only whole, over nothing or this user's regular file, whose
 *     mode it keeps). No begin step runs.
 * @par After a failure
 * The cause's parameter error and zeros in the other four values, the day log saying why: 0x0101 a
 * null file, 0x0701 a path of 1024 characters or more, 0x0B01 a file that cannot be read or is not
 * one it can cut (a malformed line, a Z counter above 4999, a piece it cannot name from the
 * content), 0x0801 a working file or a piece that cannot be made, written or named (the folder
 * refuses it; a link, a folder or another user's file at a piece's name). After a success the
 * parameter error is cleared, as every call that logs clears it, and the other four values stay as
 * the previous call left them.
 */
int KORVA_Separar_AtoCOTEPE(const char* szFile);
/** Another name of KORVA_Separar_AtoCOTEPE(), the same function.
 * @copydetails KORVA_Separar_AtoCOTEPE */
int KORVA_AtoCOTEPE_Breaker(const char* szFile);

/** Cuts an Ato COTEPE file into one file per Z reduction; the same as KORVA_Separar_AtoCOTEPE().
 *
 * @param[in] szFile The Ato COTEPE file; the pieces are written in its folder.
 * @return 0 when the whole file was read and cut; 1 when not. No begin step runs.
 * @par After a failure
 * The cause's parameter error and zeros in the other four values, the day log saying why: 0x0101 a
 * null file, 0x0701 a path of 1024 characters or more, 0x0B01 a file that cannot be read or is not
 * one it can cut (a malformed line, a Z counter above 4999, a piece it cannot name from the
 * content), 0x0801 a working file or a piece that cannot be made, written or named (the folder
 * refuses it; a link, a folder or another user's file at a piece's name). After a success the
 * parameter error is cleared, as every call that logs clears it, and the other four values stay as
 * the previous call left them.
 */
int KORVA_Obter_AtoCOTEPE_Separado(const char* szFile);
/** Another name of KORVA_Obter_AtoCOTEPE_Separado(), the same function.
 * @copydetails KORVA_Obter_AtoCOTEPE_Separado */
int KORVA_Get_AtoCOTEPE_Breaked(const char* szFile);

/** Cuts an Ato COTEPE file into one file per Z reduction with a choice of names.
 *
 * @param[in] szFile The Ato COTEPE file; the pieces are written in its folder.
 * @param[in] iNamingMode 0 names each piece after the input file and the Z counter; any other value
 *     after the maker code and the reduction's date in base 36; the mode stays for later splits.
 * @return 0 when the whole file was read and cut; 1 when not. No begin step runs.
 * @par After a failure
 * The cause's parameter error and zeros in the other four values, the day log saying why: 0x0101 a
 * null file, 0x0701 a path of 1024 characters or more, 0x0B01 a file that cannot be read or is not
 * one it can cut (a malformed line, a Z counter above 4999, a piece it cannot name from the
 * content), 0x0801 a working file or a piece that cannot be made, written or named (the folder
 * refuses it; a link, a folder or another user's file at a piece's name). After a success the
 * parameter error is cleared, as every call that logs clears it, and the other four values stay as
 * the previous call left them.
 */
int KORVA_Obter_AtoCOTEPE_Separado_EX(const char* szFile, int iNamingMode);
/** Another name of KORVA_Obter_AtoCOTEPE_Separado_EX(), the same function.
 * @copydetails KORVA_Obter_AtoCOTEPE_Separado_EX */
int KORVA_Get_AtoCOTEPE_Breaked_EX(const char* szFile, int iNamingMode);
/** Another name of KORVA_Obter_AtoCOTEPE_Separado_EX(), the same function.
 * @copydetails KORVA_Obter_AtoCOTEPE_Separado_EX */
int KORVA_ObterAtoCOTEPESeparadoEX(const char* szFile, int iNamingMode);

/** Cuts an Ato COTEPE file into one file per Z reduction with a choice of names; as
 * KORVA_Obter_AtoCOTEPE_Separado_EX() with the mode logged.
 *
 * @param[in] szFile The Ato COTEPE file; the pieces are written in its folder.
 * @param[in] iNamingMode 0 names after the input file and the Z counter; any other value after the
 *     maker code and the reduction's date in base 36.
 * @return 0 when the whole file was read and cut; 1 when not. No begin step runs.
 * @par After a failure
 * The cause's parameter error and zeros in the other four values, the day log saying why: 0x0101 a
 * null file, 0x0701 a path of 1024 characters or more, 0x0B01 a file that cannot be read or is not
 * one it can cut (a malformed line, a Z counter above 4999, a piece it cannot name from the
 * content), 0x0801 a working file or a piece that cannot be made, written or named (the folder
 * refuses it; a link, a folder or another user's file at a piece's name). After a success the
 * parameter error is cleared, as every call that logs clears it, and the other four values stay as
 * the previous call left them.
 */
int KORVA_Obter_AtoCOTEPE_SeparadoEX(const char* szFile, int iNamingMode);
/** Another name of KORVA_Obter_AtoCOTEPE_SeparadoEX(), the same function.
 * @copydetails KORVA_Obter_AtoCOTEPE_SeparadoEX */
int KORVA_Get_AtoCOTEPE_BreakedEX(const char* szFile, int iNamingMode);

/** Reads the data of the last Z reduction.
 *
 * @param[out] szData Output: the first 1167 characters of the last reduction's record (counters,
 *     totals by rate and totaliser), as the file LReductionData.dat holds it.
 * @return 0 when the data were read (from the file the last Z reduction left, or rebuilt from the
 *     printer); 1 when they were not, or a buffer is null (parameter error of that argument); 28
 *     when the printer stayed busy while the library read its counters (at work on this or an
 *     earlier command: wait until a state query answers, then ask again); the nonzero value of a
 *     failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szData: at least 1168 bytes.
 */
int KORVA_Obter_Dados_Ultima_RZ(char* szData);
/** Another name of KORVA_Obter_Dados_Ultima_RZ(), the same function.
 * @copydetails KORVA_Obter_Dados_Ultima_RZ */
int KORVA_Get_Data_Last_Report_Z(char* szData);

/** Reads the whole data record of the last Z reduction.
 *
 * @param[out] szData Output: the whole record, 1487 characters.
 * @return 0 when the data were read (from the file the last Z reduction left, or rebuilt from the
 *     printer); 1 when they were not, or a buffer is null (parameter error of that argument); 28
 *     when the printer stayed busy while the library read its counters (at work on this or an
 *     earlier command: wait until a state query answers, then ask again); the nonzero value of a
 *     failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szData: at least 1488 bytes.
 */
int KORVA_Obter_Dados_Ultima_RZEX(char* szData);
/** Another name of KORVA_Obter_Dados_Ultima_RZEX(), the same function.
 * @copydetails KORVA_Obter_Dados_Ultima_RZEX */
int KORVA_Get_Data_Last_Report_ZEX(char* szData);

/** Reads the coding word of the grand total (codificacao do GT).
 *
 * @param[out] szCode Output: the coding word, up to 10 characters.
 * @return 0 when the printer answered; 1 when it did not (also when it stayed busy: link result 28,
 *     see Error model) or a buffer is null (parameter error of that argument); the nonzero value of
 *     a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null output gives 257
 * (class 1, argument 1).
 * @par Buffers
 * szCode: at least 11 bytes.
 */
int KORVA_Obter_Codigo_GT(char* szCode);
/** Another name of KORVA_Obter_Codigo_GT(), the same function.
 * @copydetails KORVA_Obter_Codigo_GT */
int KORVA_Get_GT_Code(char* szCode);

/** Reads a number of the library's settings key (Registry/ under the root), without a printer.
 *
 * @param[in] szName Name of the value.
 * @param[out] szValue Output: the value as decimal digits; left as it was when the value is not
 *     stored.
 * @return 0 when the value was read; 1 when the key or the value cannot be read.
 * @par After a failure
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 * @par Buffers
 * szValue: at least 1025 bytes.
 */
int KORVA_Obter_Valor_Registro(const char* szName, char* szValue);
/** Another name of KORVA_Obter_Valor_Registro(), the same function.
 * @copydetails KORVA_Obter_Valor_Registro */
int KORVA_Get_Register_Value(const char* szName, char* szValue);

/** Reads a value of the library's settings key, as a number or a text, without a printer.
 *
 * @param[in] szName Name of the value.
 * @param[out] szValue Output: the value; left as it was when the value is not stored.
 * @param[in] iKind 2 or 3 reads a 32-bit number written as decimal digits; any other value reads a
 *     text of up to 1024 characters.
 * @return 0 when the value was read; 1 when the key or the value cannot be read.
 * @par After a failure
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 * @par Buffers
 * szValue: at least 1025 bytes.
 */
int KORVA_Obter_Valor_RegistroEX(const char* szName, char* szValue, int iKind);
/** Another name of KORVA_Obter_Valor_RegistroEX(), the same function.
 * @copydetails KORVA_Obter_Valor_RegistroEX */
int KORVA_Get_Register_ValueEX(const char* szName, char* szValue, int iKind);

/** @} */

/** @name Configuration
 */
/** @{ */

/** Gives the company data of the Sintegra records 10 and 11, kept for the Sintegra files this run
 * writes.
 *
 * @param[in] szCompany Company name (razao social), up to 35 characters; must not be empty.
 * @param[in] szStreet Street, up to 34 characters.
 * @param[in] szNumber Number, up to 5 characters.
 * @param[in] szComplement Complement, up to 22 characters.
 * @param[in] szDistrict District (bairro), up to 15 characters.
 * @param[in] szMunicipality Municipality, up to 30 characters; must not be empty.
 * @param[in] szPostalCode Postal code (CEP), up to 8 digits.
 * @param[in] szState State (UF), 2 letters; must not be empty.
 * @param[in] szFax Fax, up to 10 digits.
 * @param[in] szTelephone Telephone, up to 12 digits.
 * @param[in] szContact Contact name, up to 28 characters.
 * @return 0 whenever no argument is null (the log line says 1 when a required text was empty and
 *     the data were not kept); 1 when an argument is null. Not saved: give it again after each
 *     load.
 * @par After a failure
 * A null text leaves its parameter error (class 1 x 256 + argument number) and zeros in the other
 * four values; otherwise nothing of its own: the parameter error is cleared, as every call that
 * logs clears it, and the other four values stay as the previous call left them.
 */
int KORVA_Config_Dados_Sintegra(const char* szCompany, const char* szStreet, const char* szNumber, const char* szComplement, const char* szDistrict, const char* szMunicipality, const char* szPostalCode, const char* szState, const char* szFax, const char* szTelephone, const char* szContact);
/** Another name of KORVA_Config_Dados_Sintegra(), the same function.
 * @copydetails KORVA_Config_Dados_Sintegra */
int KORVA_Config_Sintegra_Data(const char* szCompany, const char* szStreet, const char* szNumber, const char* szComplement, const char* szDistrict, const char* szMunicipality, const char* szPostalCode, const char* szState, const char* szFax, const char* szTelephone, const char* szContact);

/** Gives the values of the SPED file this run writes.
 *
 * @param[in] szValue1 CFOP of the C490 records, a number.
 * @param[in] szValue2 PIS rate: the digits among the first five characters.
 * @param[in] szValue3 COFINS rate: the digits among the first five characters.
 * @param[in] szValue4 Fourth value of the SPED records, a number.
 * @param[in] szState State (UF), two letters; "BA" adds the C495 records.
 * @return 0 when the values are kept; 1 when a text is null (nothing kept). Not saved: give them
 *     again after each load.
 * @par After a failure
 * A null text leaves its parameter error (class 1 x 256 + argument number) and zeros in the other
 * four values; otherwise nothing of its own: the parameter error is cleared, as every call that
 * logs clears it, and the other four values stay as the previous call left them.
 */
int KORVA_Config_Dados_SPED(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szState);
/** Another name of KORVA_Config_Dados_SPED(), the same function.
 * @copydetails KORVA_Config_Dados_SPED */
int KORVA_Config_SPED_Data(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szState);

/** Gives the PAF-ECF developer data for the PAF-ECF files this run writes.
 *
 * @param[in] szField1 Developer's CNPJ, up to 14 characters.
 * @param[in] szField2 Developer's state registration (IE), up to 14 characters.
 * @param[in] szField3 Developer's municipal registration (IM), up to 14 characters.
 * @param[in] szField4 Developer's name, up to 40 characters.
 * @param[in] szField5 Name of the application (PAF-ECF), up to 40 characters.
 * @param[in] szField6 Version of the application, up to 10 characters.
 * @param[in] szField7 MD5 of the application's files, up to 32 characters.
 * @param[in] szField8 Version of the PAF-ECF requirements, up to 4 characters.
 * @return 0 when the data are kept; 1 when a text is null (nothing kept). Not saved: give them
 *     again after each load. No begin step runs; with the automatic PAF-ECF files on, the first
 *     call asks the printer's serial number for their folder on the port as it stands.
 * @par After a failure
 * A null text leaves its parameter error (class 1 x 256 + argument number) and zeros in the other
 * four values; otherwise nothing of its own: the parameter error is cleared, as every call that
 * logs clears it, and the other four values stay as the previous call left them; the serial-number
 * query, when it runs, leaves its exchange there.
 */
int KORVA_Config_Dados_PAFECF(const char* szField1, const char* szField2, const char* szField3, const char* szField4, const char* szField5, const char* szField6, const char* szField7, const char* szField8);
/** Another name of KORVA_Config_Dados_PAFECF(), the same function.
 * @copydetails KORVA_Config_Dados_PAFECF */
int KORVA_Config_PAFECF_Data(const char* szField1, const char* szField2, const char* szField3, const char* szField4, const char* szField5, const char* szField6, const char* szField7, const char* szField8);

/** Adds a tax rate to the printer's table.
 *
 * @param[in] szRate The rate in hundredths of a percent, four digits ("1800" is 18\%).
 * @param[in] bIss Nonzero for a service tax (ISS), 0 for a goods tax (ICMS).
 * @return 0 when the printer added the entry; 1 when it refused it; the link error code itself when
 *     the exchange failed (28 when the printer stayed busy: it may still carry the command out, so
 *     before repeating it wait until a state query answers, then read the counters or the document
 *     state to see whether it took effect (see Error model)); the nonzero value of a failed begin
 *     step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Aliquota(const char* szRate, int bIss);
/** Another name of KORVA_Config_Aliquota(), the same function.
 * @copydetails KORVA_Config_Aliquota */
int KORVA_Add_Vat(const char* szRate, int bIss);
/** Another name of KORVA_Config_Aliquota(), the same function.
 * @copydetails KORVA_Config_Aliquota */
int KORVA_Adicionar_Aliquota(const char* szRate, int bIss);

/** Adds a management report to the printer's table.
 *
 * @param[in] szName Name of the report, up to 40 characters; a longer name is cut to its first 40
 *     and sent, translated to the printer's code page.
 * @return 0 when the printer added the entry; 1 when it refused it; the link error code itself when
 *     the exchange failed (28 when the printer stayed busy: it may still carry the command out, so
 *     before repeating it wait until a state query answers, then read the counters or the document
 *     state to see whether it took effect (see Error model)); the nonzero value of a failed begin
 *     step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Relatorio_Gerencial(const char* szName);
/** Another name of KORVA_Config_Relatorio_Gerencial(), the same function.
 * @copydetails KORVA_Config_Relatorio_Gerencial */
int KORVA_Add_Manager_Report(const char* szName);
/** Another name of KORVA_Config_Relatorio_Gerencial(), the same function.
 * @copydetails KORVA_Config_Relatorio_Gerencial */
int KORVA_Adicionar_Relatorio_Gerencial(const char* szName);

/** Programs a payment form under a given code.
 *
 * @param[in] bFlag The payment form's option, the printer's own: nonzero sends the payment-form
 *     command's variant 0001, 0 its variant 0000; the library gives it no meaning and the printer
 *     defines what the variant does.
 * @param[in] szCode Code of the payment form, two digits.
 * @param[in] szName Name of the payment form: its first 40 characters go out, translated to the
 *     printer's code page (a longer name is cut to them, not refused); the payment table
 *     (KORVA_Obter_Tabela_Pagamentos()) gives 15 characters of each name.
 * @return 0 when the printer added the entry; 1 when it refused it; the link error code itself when
 *     the exchange failed (28 when the printer stayed busy: it may still carry the command out, so
 *     before repeating it wait until a state query answers, then read the counters or the document
 *     state to see whether it took effect (see Error model)); the nonzero value of a failed begin
 *     step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Forma_Pagamento(int bFlag, const char* szCode, const char* szName);
/** Another name of KORVA_Config_Forma_Pagamento(), the same function.
 * @copydetails KORVA_Config_Forma_Pagamento */
int KORVA_Add_Payment(int bFlag, const char* szCode, const char* szName);
/** Another name of KORVA_Config_Forma_Pagamento(), the same function.
 * @copydetails KORVA_Config_Forma_Pagamento */
int KORVA_Adicionar_Forma_Pagamento(int bFlag, const char* szCode, const char* szName);

/** Programs a payment form under the first free code of the table.
 *
 * @param[in] bFlag The payment form's option, as for KORVA_Config_Forma_Pagamento().
 * @param[in] szName Name of the payment form, sent as KORVA_Config_Forma_Pagamento() sends it.
 * @return 0 when the printer added the entry; 1 when the payment-form table, read first to find the
 *     first free code, could not be read (a busy printer included), when the table is full (return
 *     code of a full table recorded) or when the printer refused the entry; when the adding
 *     exchange fails, the link error code itself (28 when the printer stayed busy: it may still
 *     carry the command out, so before repeating it wait until a state query answers, then read the
 *     counters or the document state to see whether it took effect (see Error model)); the nonzero
 *     value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; with no free code the return
 * code is 050C.
 */
int KORVA_Config_Forma_PagamentoEX(int bFlag, const char* szName);
/** Another name of KORVA_Config_Forma_PagamentoEX(), the same function.
 * @copydetails KORVA_Config_Forma_PagamentoEX */
int KORVA_Add_PaymentEX(int bFlag, const char* szName);
/** Another name of KORVA_Config_Forma_PagamentoEX(), the same function.
 * @copydetails KORVA_Config_Forma_PagamentoEX */
int KORVA_Adicionar_Forma_PagamentoEX(int bFlag, const char* szName);

/** Adds a non-fiscal totaliser to the printer's table.
 *
 * @param[in] szName Name of the totaliser, up to 40 characters; a longer name is cut to its first
 *     40 and sent, translated to the printer's code page.
 * @param[out] piNumber Output: the number the printer gave the new totaliser.
 * @return 0 when the printer added the entry; 1 when it refused it; the link error code itself when
 *     the exchange failed (28 when the printer stayed busy: it may still carry the command out, so
 *     before repeating it wait until a state query answers, then read the counters or the document
 *     state to see whether it took effect (see Error model)); the nonzero value of a failed begin
 *     step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Totalizador_NaoFiscal(const char* szName, int* piNumber);
/** Another name of KORVA_Config_Totalizador_NaoFiscal(), the same function.
 * @copydetails KORVA_Config_Totalizador_NaoFiscal */
int KORVA_Add_NonFiscal_Totalizer(const char* szName, int* piNumber);
/** Another name of KORVA_Config_Totalizador_NaoFiscal(), the same function.
 * @copydetails KORVA_Config_Totalizador_NaoFiscal */
int KORVA_Adicionar_Totalizador_NaoFiscal(const char* szName, int* piNumber);
/** Another name of KORVA_Config_Totalizador_NaoFiscal(), the same function.
 * @copydetails KORVA_Config_Totalizador_NaoFiscal */
int KORVA_ConfigTotalizadorNaoFiscal(const char* szName, int* piNumber);

/** Sets whether the printer cuts the paper after each document.
 *
 * @param[in] bOn Nonzero cuts, 0 does not.
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Corte_Papel(int bOn);
/** Another name of KORVA_Config_Corte_Papel(), the same function.
 * @copydetails KORVA_Config_Corte_Papel */
int KORVA_Configurar_Corte_Papel(int bOn);
/** Another name of KORVA_Config_Corte_Papel(), the same function.
 * @copydetails KORVA_Config_Corte_Papel */
int KORVA_Setup_Paper_Cut(int bOn);

/** Switches the printer's daylight saving time (horario de verao) on or off, whichever it is not.
 *
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step; 28 when the printer stayed busy: it may still carry the command out, so before
 *     repeating it wait until a state query answers, then read the counters or the document state
 *     to see whether it took effect (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Horario_Verao(void);
/** Another name of KORVA_Config_Horario_Verao(), the same function.
 * @copydetails KORVA_Config_Horario_Verao */
int KORVA_Day_Light_Saving_Mode(void);
/** Another name of KORVA_Config_Horario_Verao(), the same function.
 * @copydetails KORVA_Config_Horario_Verao */
int KORVA_Horario_Verao(void);

/** Sets the number of blank lines between two documents.
 *
 * @param[in] szLines The number of lines, digits.
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Espaco_Entre_Documentos(const char* szLines);
/** Another name of KORVA_Config_Espaco_Entre_Documentos(), the same function.
 * @copydetails KORVA_Config_Espaco_Entre_Documentos */
int KORVA_ConfigEspacoEntreDocs(const char* szLines);
/** Another name of KORVA_Config_Espaco_Entre_Documentos(), the same function.
 * @copydetails KORVA_Config_Espaco_Entre_Documentos */
int KORVA_Configurar_Linhas_Entre_Documentos(const char* szLines);
/** Another name of KORVA_Config_Espaco_Entre_Documentos(), the same function.
 * @copydetails KORVA_Config_Espaco_Entre_Documentos */
int KORVA_Set_Lines_Between_Tickets(const char* szLines);

/** Sets the spacing between printed lines.
 *
 * @param[in] szSpacing The spacing in the printer's units, digits ("30", "36", "38", "40").
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Espaco_Entre_Linhas(const char* szSpacing);
/** Another name of KORVA_Config_Espaco_Entre_Linhas(), the same function.
 * @copydetails KORVA_Config_Espaco_Entre_Linhas */
int KORVA_Configurar_Espaco_Entre_Linhas(const char* szSpacing);
/** Another name of KORVA_Config_Espaco_Entre_Linhas(), the same function.
 * @copydetails KORVA_Config_Espaco_Entre_Linhas */
int KORVA_Set_Spaces_Between_Lines(const char* szSpacing);

/** Loads the logo printed above the header.
 *
 * @param[in] szLogo The logo's bitmap as hexadecimal text, two digits per byte.
 * @param[in] iCount The number of characters of szLogo.
 * @param[in] szText The logo's further field, as the printer's logo command takes it.
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Logotipo(const char* szLogo, int iCount, const char* szText);
/** Another name of KORVA_Config_Logotipo(), the same function.
 * @copydetails KORVA_Config_Logotipo */
int KORVA_Config_Bitmap(const char* szLogo, int iCount, const char* szText);
/** Another name of KORVA_Config_Logotipo(), the same function.
 * @copydetails KORVA_Config_Logotipo */
int KORVA_Configurar_Logotipo(const char* szLogo, int iCount, const char* szText);

/** Switches the printing of the logo on or off.
 *
 * @param[in] bOn Nonzero prints the logo, 0 does not.
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step; 28 when the printer stayed busy: it may still carry the command out, so before
 *     repeating it wait until a state query answers, then read the counters or the document state
 *     to see whether it took effect (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Habilita_Logotipo(int bOn);
/** Another name of KORVA_Config_Habilita_Logotipo(), the same function.
 * @copydetails KORVA_Config_Habilita_Logotipo */
int KORVA_Impressao_Logotipo(int bOn);
/** Another name of KORVA_Config_Habilita_Logotipo(), the same function.
 * @copydetails KORVA_Config_Habilita_Logotipo */
int KORVA_Print_Bitmap(int bOn);

/** Chooses how the logo is printed.
 *
 * @param[in] iMode 0 no logo; 1 or another value one of the printer's logo modes (newer firmware
 *     knows more of them).
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step; 28 when the printer stayed busy: it may still carry the command out, so before
 *     repeating it wait until a state query answers, then read the counters or the document state
 *     to see whether it took effect (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Habilita_LogotipoEX(int iMode);

/** Sets whether the printer runs the Z reduction by itself.
 *
 * @param[in] bOn Nonzero on, 0 off; also saved in the RZ_Automatica setting.
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_ReducaoZ_Automatica(int bOn);
/** Another name of KORVA_Config_ReducaoZ_Automatica(), the same function.
 * @copydetails KORVA_Config_ReducaoZ_Automatica */
int KORVA_Print_RZ_Auto(int bOn);

/** Switches the EAD signature of the Ato COTEPE and mirror files of the memory and file runs and of
 * the readings saved to file on or off, without a printer.
 *
 * @param[in] iOn Nonzero on, 0 off; saved in the EAD setting. The Z's automatic files are never
 *     signed by it (the RJ SSER 16 file is signed whatever it says: see the EAD setting).
 * @return 0 always (the value holds for this run even when the settings cannot be written).
 * @par After a failure
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 */
int KORVA_Config_Habilita_EAD(int iOn);
/** Another name of KORVA_Config_Habilita_EAD(), the same function.
 * @copydetails KORVA_Config_Habilita_EAD */
int KORVA_Config_Enable_EAD(int iOn);

/** Sets the operator's name printed on the documents.
 *
 * @param[in] szName The operator's name: its first 20 characters go out without the blanks at their
 *     ends; a longer name is cut to them, not refused.
 * @return 0 when the printer took the setting, after any number of busy answers within 10 minutes
 *     (its command has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout()); 1 when it
 *     did not, also when the printer was still busy after those 10 minutes (link result 28); 28
 *     when the printer stayed busy while the library read its firmware build, once per run, before
 *     the setting (nothing was set); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Operador(const char* szName);
/** Another name of KORVA_Config_Operador(), the same function.
 * @copydetails KORVA_Config_Operador */
int KORVA_Config_Operator(const char* szName);
/** Another name of KORVA_Config_Operador(), the same function.
 * @copydetails KORVA_Config_Operador */
int KORVA_Configurar_Operador(const char* szName);

/** Sets the operator's name, optionally only when it differs from the one set.
 *
 * @param[in] szName The operator's name: its first 20 characters go out without the blanks at their
 *     ends; a longer name is cut to them, not refused.
 * @param[in] iCompare Nonzero reads the current name first and sends nothing when it is the same
 *     (firmware builds above 243; older ones always send).
 * @return 0 when the printer took the setting, after any number of busy answers within 10 minutes
 *     (its command has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout()); 1 when it
 *     did not, also when the printer was still busy after those 10 minutes (link result 28); 28
 *     when the printer stayed busy while the library read its firmware build, once per run, before
 *     the setting (nothing was set); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_OperadorEX(const char* szName, int iCompare);
/** Another name of KORVA_Config_OperadorEX(), the same function.
 * @copydetails KORVA_Config_OperadorEX */
int KORVA_Config_OperatorEX(const char* szName, int iCompare);
/** Another name of KORVA_Config_OperadorEX(), the same function.
 * @copydetails KORVA_Config_OperadorEX */
int KORVA_Configurar_OperadorEX(const char* szName, int iCompare);

/** Changes the printer's serial speed.
 *
 * @param[in] szSpeed "9600", "19200", "38400", "57600" or "115200"; any other text returns 1 and
 *     sends nothing.
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * Only the printer changes its speed: the library's port keeps its own, so once this returns 0
 * close the port and open it again at the new speed.
 */
int KORVA_Config_Serial_Impressora(const char* szSpeed);
/** Another name of KORVA_Config_Serial_Impressora(), the same function.
 * @copydetails KORVA_Config_Serial_Impressora */
int KORVA_Config_Serial_Port(const char* szSpeed);
/** Another name of KORVA_Config_Serial_Impressora(), the same function.
 * @copydetails KORVA_Config_Serial_Impressora */
int KORVA_Configurar_Porta_Serial(const char* szSpeed);

/** Sets the printer's clock.
 *
 * @param[in] szDate The date, DDMMYY or DDMMYYYY, sent as written; a date that does not exist
 *     ("32012024") or another form is refused with 0x0201, nothing sent.
 * @param[in] szTime The time, HHMMSS, sent as written; an impossible time ("250000") or another
 *     form is refused with 0x0302, nothing sent.
 * @param[in] iFlag Nonzero sends the printer's clock option 1 (the adjustment allowed within the
 *     day), 0 option 0.
 * @return 0 when the printer took the setting, after any number of busy answers within 10 minutes
 *     (its command has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout()); 1 when it
 *     did not, also when the printer was still busy after those 10 minutes (link result 28), or
 *     when the date or time was refused. No begin step runs: the arguments are checked first, and
 *     the port must already be open (without one, link result 3).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Ajustar_Relogio(const char* szDate, const char* szTime, int iFlag);
/** Another name of KORVA_Ajustar_Relogio(), the same function.
 * @copydetails KORVA_Ajustar_Relogio */
int KORVA_Set_Clock(const char* szDate, const char* szTime, int iFlag);

/** Loads the DS key into the printer.
 *
 * @param[in] szKey The key as hexadecimal text, two digits per byte; its length is never logged as
 *     text.
 * @return 0 when the printer took the setting; 1 when it did not (a refused argument, a link error
 *     or a printer return code other than 0). No begin step runs: the arguments are checked first,
 *     and the port must already be open (without one, link result 3).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Set_DS_Key(const char* szKey);

/** Loads the DS key into the printer and reads back the printer's identification.
 *
 * @param[in] szKey The key as hexadecimal text, two digits per byte.
 * @param[out] szOut1 Output: first identification field, 32 characters (on the printers that answer
 *     it; else left as it was).
 * @param[out] szOut2 Output: second identification field, 20 characters.
 * @param[out] szOut3 Output: third identification field, 20 characters.
 * @param[out] szOut4 Output: fourth identification field, 10 characters.
 * @param[out] szOut5 Output: fifth identification field, 8 characters.
 * @return 0 when the printer took the setting; 1 when it did not (a refused argument, a link error
 *     or a printer return code other than 0). No begin step runs: the arguments are checked first,
 *     and the port must already be open (without one, link result 3).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * szOut1: at least 33 bytes; szOut2, szOut3: at least 21 bytes each; szOut4: at least 11 bytes;
 * szOut5: at least 9 bytes; each holding a text.
 */
int KORVA_Set_DS_KeyEX(const char* szKey, char* szOut1, char* szOut2, char* szOut3, char* szOut4, char* szOut5);

/** Enables the DS key loaded into the printer.
 *
 * @param[in] szEnableText The enabling text the printer asks for.
 * @return 0 when the printer took the setting; 1 when it did not (a refused argument, a link error
 *     or a printer return code other than 0). No begin step runs: the arguments are checked first,
 *     and the port must already be open (without one, link result 3).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Enable_DS_Key(const char* szEnableText);

/** Sets the currency symbol the printer prints.
 *
 * @param[in] szSymbol The symbol, up to 4 characters ("R$").
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Set_Currency_Symbol(const char* szSymbol);
/** Another name of KORVA_Set_Currency_Symbol(), the same function.
 * @copydetails KORVA_Set_Currency_Symbol */
int KORVA_Configurar_Simbolo_Moeda(const char* szSymbol);

/** Tells the printer a new detail-tape memory (MFD) was installed.
 *
 * @return 0 when the printer took the setting; 1 when it did not (a refused argument, a link error
 *     or a printer return code other than 0). No begin step runs: the arguments are checked first,
 *     and the port must already be open (without one, link result 3).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Set_New_MFD(void);
/** Another name of KORVA_Set_New_MFD(), the same function.
 * @copydetails KORVA_Set_New_MFD */
int KORVA_Iniciar_Nova_MFD(void);

/** Confirms the printer's fiscalization.
 *
 * @return 0 when the printer took the setting; 1 when it did not (a refused argument, a link error
 *     or a printer return code other than 0). No begin step runs: the arguments are checked first,
 *     and the port must already be open (without one, link result 3).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Confirm_Fiscalize(void);
/** Another name of KORVA_Confirm_Fiscalize(), the same function.
 * @copydetails KORVA_Confirm_Fiscalize */
int KORVA_ConfigConfirmFisc(void);
/** Another name of KORVA_Confirm_Fiscalize(), the same function.
 * @copydetails KORVA_Confirm_Fiscalize */
int KORVA_Config_Confirma_Fiscalizacao(void);

/** Confirms the printer's fiscalization and reads back its data.
 *
 * @param[out] szOut1 Output: first field of the answer, 32 characters.
 * @param[out] szOut2 Output: second field, 20 characters.
 * @param[out] szOut3 Output: third field, 20 characters.
 * @param[out] szOut4 Output: fourth field, 10 characters.
 * @param[out] szOut5 Output: fifth field, 8 characters.
 * @param[out] szOut6 Output: sixth field, 8 characters. All six are left as they were on failure.
 * @return 0 when the printer took the setting; 1 when it did not (a refused argument, a link error
 *     or a printer return code other than 0). No begin step runs: the arguments are checked first,
 *     and the port must already be open (without one, link result 3).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * szOut1: at least 33 bytes; szOut2, szOut3: at least 21 bytes each; szOut4: at least 11 bytes;
 * szOut5, szOut6: at least 9 bytes each; each holding a text.
 */
int KORVA_Confirm_FiscalizeEX(char* szOut1, char* szOut2, char* szOut3, char* szOut4, char* szOut5, char* szOut6);
/** Another name of KORVA_Confirm_FiscalizeEX(), the same function.
 * @copydetails KORVA_Confirm_FiscalizeEX */
int KORVA_ConfigConfirmFiscEX(char* szOut1, char* szOut2, char* szOut3, char* szOut4, char* szOut5, char* szOut6);
/** Another name of KORVA_Confirm_FiscalizeEX(), the same function.
 * @copydetails KORVA_Confirm_FiscalizeEX */
int KORVA_Config_Confirma_FiscalizacaoEX(char* szOut1, char* szOut2, char* szOut3, char* szOut4, char* szOut5, char* szOut6);

/** Sends the fiscalization data to the printer.
 *
 * @param[in] szText1 A field of the fiscalization data, in the printer's order (1).
 * @param[in] szText2 A field of the fiscalization data, in the printer's order (2).
 * @param[in] szText3 A field of the fiscalization data, in the printer's order (3).
 * @param[in] szText4 A field of the fiscalization data, in the printer's order (4).
 * @param[in] szText5 A field of the fiscalization data, in the printer's order (5).
 * @param[in] szText6 A field of the fiscalization data, in the printer's order (6).
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a missing text gives class 1.
 */
int KORVA_Fiscalize(const char* szText1, const char* szText2, const char* szText3, const char* szText4, const char* szText5, const char* szText6);
/** Another name of KORVA_Fiscalize(), the same function.
 * @copydetails KORVA_Fiscalize */
int KORVA_Config_Dados_Fiscalizacao(const char* szText1, const char* szText2, const char* szText3, const char* szText4, const char* szText5, const char* szText6);

/** Sends the fiscalization data to the printer, asking the printer's generation first.
 *
 * @param[in] szText1 A field of the fiscalization data, in the printer's order (1).
 * @param[in] szText2 A field of the fiscalization data, in the printer's order (2).
 * @param[in] szText3 A field of the fiscalization data, in the printer's order (3).
 * @param[in] szText4 A field of the fiscalization data, in the printer's order (4).
 * @param[in] szText5 A field of the fiscalization data, in the printer's order (5).
 * @param[in] szText6 A field of the fiscalization data, in the printer's order (6).
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a missing text gives class 1.
 */
int KORVA_FiscalizeEX(const char* szText1, const char* szText2, const char* szText3, const char* szText4, const char* szText5, const char* szText6);
/** Another name of KORVA_FiscalizeEX(), the same function.
 * @copydetails KORVA_FiscalizeEX */
int KORVA_ConfigDadosFiscalizacaoEX(const char* szText1, const char* szText2, const char* szText3, const char* szText4, const char* szText5, const char* szText6);
/** Another name of KORVA_FiscalizeEX(), the same function.
 * @copydetails KORVA_FiscalizeEX */
int KORVA_Config_Dados_FiscalizacaoEX(const char* szText1, const char* szText2, const char* szText3, const char* szText4, const char* szText5, const char* szText6);

/** Enables the printer's fiscal mode.
 *
 * @param[in] szEnableText The enabling text the printer asks for.
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Enable_Fiscalize(const char* szEnableText);
/** Another name of KORVA_Enable_Fiscalize(), the same function.
 * @copydetails KORVA_Enable_Fiscalize */
int KORVA_ConfigHabilitaFisc(const char* szEnableText);
/** Another name of KORVA_Enable_Fiscalize(), the same function.
 * @copydetails KORVA_Enable_Fiscalize */
int KORVA_Config_Habilita_Fiscalizacao(const char* szEnableText);

/** Sets the user's municipal registration (IM).
 *
 * @param[in] szRegistration The municipal registration.
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_IM(const char* szRegistration);
/** Another name of KORVA_Config_IM(), the same function.
 * @copydetails KORVA_Config_IM */
int KORVA_Config_Adiciona_IM(const char* szRegistration);

/** Sets the decimal places of quantities and unit prices.
 *
 * @param[in] szQuantityDecimals Decimal places of quantities, digits ("2" or "3").
 * @param[in] szPriceDecimals Decimal places of unit prices, digits ("2" or "3").
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Decimal_Places(const char* szQuantityDecimals, const char* szPriceDecimals);
/** Another name of KORVA_Config_Decimal_Places(), the same function.
 * @copydetails KORVA_Config_Decimal_Places */
int KORVA_Config_Casas_Decimais(const char* szQuantityDecimals, const char* szPriceDecimals);

/** Sets whether item totals are truncated or rounded.
 *
 * @param[in] szMode "T" (any text starting with T) truncates; any other first character rounds.
 * @param[in] szText The further field of the command, as the printer takes it.
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Round_Trunc_Manufact(const char* szMode, const char* szText);
/** Another name of KORVA_Config_Round_Trunc_Manufact(), the same function.
 * @copydetails KORVA_Config_Round_Trunc_Manufact */
int KORVA_ConfigArredondaTruncaFab(const char* szMode, const char* szText);
/** Another name of KORVA_Config_Round_Trunc_Manufact(), the same function.
 * @copydetails KORVA_Config_Round_Trunc_Manufact */
int KORVA_Config_Arredonda_Trunca_Fabricacao(const char* szMode, const char* szText);

/** Sets the user's (the shop's) registration and header lines.
 *
 * @param[in] szText1 CNPJ of the user.
 * @param[in] szText2 State registration (IE).
 * @param[in] szText3 First header line (up to 56 characters on the printers that print 56, else
 *     40).
 * @param[in] szText4 Second header line.
 * @param[in] szText5 Third header line.
 * @param[in] szText6 Fourth header line.
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Configurar_Usuario(const char* szText1, const char* szText2, const char* szText3, const char* szText4, const char* szText5, const char* szText6);
/** Another name of KORVA_Configurar_Usuario(), the same function.
 * @copydetails KORVA_Configurar_Usuario */
int KORVA_Config_User(const char* szText1, const char* szText2, const char* szText3, const char* szText4, const char* szText5, const char* szText6);

/** Stores a number under a name in the library's settings key (Registry/ under the root), without a
 * printer.
 *
 * @param[in] szName Name of the value.
 * @param[in] szValue The number, as decimal digits.
 * @return 0 when the value is stored; 1 when it cannot be.
 * @par After a failure
 * Nothing of its own: the parameter error is cleared, as every call that logs clears it; the other
 * four values stay as the previous call left them.
 */
int KORVA_Config_Valor_Registro(const char* szName, const char* szValue);
/** Another name of KORVA_Config_Valor_Registro(), the same function.
 * @copydetails KORVA_Config_Valor_Registro */
int KORVA_Config_Register_Value(const char* szName, const char* szValue);

/** Renames a produced Ato COTEPE file to its regulatory name, from the printer's clock and serial
 * number.
 *
 * @param[in] szFile The file to rename; the new name goes in the same folder.
 * @param[in] iFileKind With name form 0: 1 "MF", 2 "MFD", 3 "TDM" in front of the name, any other
 *     value nothing.
 * @param[in] iNameForm 0: kind, serial digits, _YYYYMMDD_HHMMSS.txt; 1: "KO0", serial digits, a dot
 *     and the date in base 36; any other value returns 1.
 * @return 0 when the file was renamed; 1 when the file's name is refused (nothing, a link, a folder
 *     or a FIFO at it, or another user's file, folder or link on the way where others may write:
 *     parameter error 0x0801, nothing sent, the day log says which), the clock or the printer data
 *     cannot be read, the form is unknown or the rename fails.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Renomeia_Ato_Cotepe(const char* szFile, int iFileKind, int iNameForm);
/** Another name of KORVA_Config_Renomeia_Ato_Cotepe(), the same function.
 * @copydetails KORVA_Config_Renomeia_Ato_Cotepe */
int KORVA_Config_Rename_Ato_Cotepe(const char* szFile, int iFileKind, int iNameForm);

/** Removes a tax rate from the printer's table.
 *
 * @param[in] szRate The rate to remove, as in the table.
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Delete_Vat(const char* szRate);
/** Another name of KORVA_Delete_Vat(), the same function.
 * @copydetails KORVA_Delete_Vat */
int KORVA_Excluir_Aliquota(const char* szRate);

/** Removes a management report from the printer's table.
 *
 * @param[in] szReport The report's code or name, as in the table.
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Delete_Manager_Report(const char* szReport);
/** Another name of KORVA_Delete_Manager_Report(), the same function.
 * @copydetails KORVA_Delete_Manager_Report */
int KORVA_ExcluirRelatGerenc(const char* szReport);
/** Another name of KORVA_Delete_Manager_Report(), the same function.
 * @copydetails KORVA_Delete_Manager_Report */
int KORVA_Excluir_Relatorio_Gerencial(const char* szReport);

/** Removes a payment form from the printer's table.
 *
 * @param[in] szPaymentForm The payment form's code or name, as in the table.
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Delete_Payment(const char* szPaymentForm);
/** Another name of KORVA_Delete_Payment(), the same function.
 * @copydetails KORVA_Delete_Payment */
int KORVA_Excluir_Forma_Pagamento(const char* szPaymentForm);

/** Removes a non-fiscal totaliser from the printer's table.
 *
 * @param[in] szTotaliser The totaliser's code or name, as in the table.
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Delete_Non_Fiscal(const char* szTotaliser);
/** Another name of KORVA_Delete_Non_Fiscal(), the same function.
 * @copydetails KORVA_Delete_Non_Fiscal */
int KORVA_Excluir_NaoFiscal(const char* szTotaliser);

/** Sets whether discounts on ISS items are allowed.
 *
 * @param[in] iOn 1 allows them; any other value does not.
 * @return 0 when the printer took the setting; 1 when it did not; the nonzero value of a failed
 *     begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Configurar_Desconto_ISS(int iOn);
/** Another name of KORVA_Configurar_Desconto_ISS(), the same function.
 * @copydetails KORVA_Configurar_Desconto_ISS */
int KORVA_Config_ISS_Discount(int iOn);

/** @} */

/** @name Slip station, cheque, drawer and paper
 */
/** @{ */

/** Sets the currency's name in words for the cheques ("real", "reais").
 *
 * @param[in] szSingular The name in the singular, up to 20 characters; empty is refused.
 * @param[in] szPlural The name in the plural, up to 20 characters; empty is refused.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Cheque_Configurar_Moeda(const char* szSingular, const char* szPlural);
/** Another name of KORVA_Cheque_Configurar_Moeda(), the same function.
 * @copydetails KORVA_Cheque_Configurar_Moeda */
int KORVA_Configurar_Moeda_Cheque(const char* szSingular, const char* szPlural);
/** Another name of KORVA_Cheque_Configurar_Moeda(), the same function.
 * @copydetails KORVA_Cheque_Configurar_Moeda */
int KORVA_Setup_Check_Currency(const char* szSingular, const char* szPlural);

/** Loads the first layout table of a bank's cheque into the printer.
 *
 * @param[in] szBank The bank's number; empty is refused.
 * @param[in] szValue1 A field of the bank's cheque layout, as the printer's layout table takes it
 *     (1).
 * @param[in] szValue2 A field of the bank's cheque layout, as the printer's layout table takes it
 *     (2).
 * @param[in] szValue3 A field of the bank's cheque layout, as the printer's layout table takes it
 *     (3).
 * @param[in] szValue4 A field of the bank's cheque layout, as the printer's layout table takes it
 *     (4).
 * @param[in] szValue5 A field of the bank's cheque layout, as the printer's layout table takes it
 *     (5).
 * @param[in] szValue6 A field of the bank's cheque layout, as the printer's layout table takes it
 *     (6).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Cheque_Configurar_Parametros1(const char* szBank, const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
/** Another name of KORVA_Cheque_Configurar_Parametros1(), the same function.
 * @copydetails KORVA_Cheque_Configurar_Parametros1 */
int KORVA_ChequeConfigParametros1(const char* szBank, const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
/** Another name of KORVA_Cheque_Configurar_Parametros1(), the same function.
 * @copydetails KORVA_Cheque_Configurar_Parametros1 */
int KORVA_Config_Param01(const char* szBank, const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
/** Another name of KORVA_Cheque_Configurar_Parametros1(), the same function.
 * @copydetails KORVA_Cheque_Configurar_Parametros1 */
int KORVA_Configurar_Parametros1(const char* szBank, const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);

/** Loads the second layout table of a bank's cheque into the printer.
 *
 * @param[in] szBank The bank's number; empty is refused.
 * @param[in] szValue1 A field of the bank's cheque layout, as the printer's layout table takes it
 *     (1).
 * @param[in] szValue2 A field of the bank's cheque layout, as the printer's layout table takes it
 *     (2).
 * @param[in] szValue3 A field of the bank's cheque layout, as the printer's layout table takes it
 *     (3).
 * @param[in] szValue4 A field of the bank's cheque layout, as the printer's layout table takes it
 *     (4).
 * @param[in] szValue5 A field of the bank's cheque layout, as the printer's layout table takes it
 *     (5).
 * @param[in] szValue6 A field of the bank's cheque layout, as the printer's layout table takes it
 *     (6).
 * @param[in] szValue7 A field of the bank's cheque layout, as the printer's layout table takes it
 *     (7).
 * @param[in] szValue8 A field of the bank's cheque layout, as the printer's layout table takes it
 *     (8).
 * @param[in] szValue9 A field of the bank's cheque layout, as the printer's layout table takes it
 *     (9).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Cheque_Configurar_Parametros2(const char* szBank, const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6, const char* szValue7, const char* szValue8, const char* szValue9);
/** Another name of KORVA_Cheque_Configurar_Parametros2(), the same function.
 * @copydetails KORVA_Cheque_Configurar_Parametros2 */
int KORVA_ChequeConfigParametros2(const char* szBank, const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6, const char* szValue7, const char* szValue8, const char* szValue9);
/** Another name of KORVA_Cheque_Configurar_Parametros2(), the same function.
 * @copydetails KORVA_Cheque_Configurar_Parametros2 */
int KORVA_Config_Param02(const char* szBank, const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6, const char* szValue7, const char* szValue8, const char* szValue9);
/** Another name of KORVA_Cheque_Configurar_Parametros2(), the same function.
 * @copydetails KORVA_Cheque_Configurar_Parametros2 */
int KORVA_Configurar_Parametros2(const char* szBank, const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6, const char* szValue7, const char* szValue8, const char* szValue9);

/** Prints a cheque in the slip station with the layout loaded in the printer.
 *
 * @param[in] szBank The bank's number, up to 3 digits; empty is refused.
 * @param[in] szValue Value as digits only, up to 16; empty is refused.
 * @param[in] iDecimals Decimal places of szValue.
 * @param[in] szPayee Payee (nominal), up to 59 characters printed.
 * @param[in] szCity City, up to 30 characters.
 * @param[in] szDate Date as printed, DDMMYYYY.
 * @param[in] szMessage Message printed on the cheque, up to 120 characters.
 * @return 0 when the printer carried out the command; 1 when it did not, a busy printer included;
 *     the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Cheque_Imprimir(const char* szBank, const char* szValue, int iDecimals, const char* szPayee, const char* szCity, const char* szDate, const char* szMessage);
/** Another name of KORVA_Cheque_Imprimir(), the same function.
 * @copydetails KORVA_Cheque_Imprimir */
int KORVA_Imprimir_Cheque(const char* szBank, const char* szValue, int iDecimals, const char* szPayee, const char* szCity, const char* szDate, const char* szMessage);
/** Another name of KORVA_Cheque_Imprimir(), the same function.
 * @copydetails KORVA_Cheque_Imprimir */
int KORVA_Print_Check(const char* szBank, const char* szValue, int iDecimals, const char* szPayee, const char* szCity, const char* szDate, const char* szMessage);

/** Prints a cheque with the bank's layout taken from the layout file poscheque.dat of the cheque
 * folder (KORVA_Cheque_Set_Path()).
 *
 * @param[in] szBank The bank's number as in poscheque.dat; bank 1 is the default layout.
 * @param[in] szValue Value as digits only, up to 16.
 * @param[in] iDecimals Decimal places of szValue.
 * @param[in] szPayee Payee (nominal).
 * @param[in] szCity City.
 * @param[in] szDate Date as printed, DDMMYYYY.
 * @param[in] szMessage Message printed on the cheque.
 * @return 0 when the printer carried out the command; 1 when it did not (also when the printer
 *     stayed busy while the library read its decimal places, once per run); 28 when the printer
 *     stayed busy during the command itself: it may still carry the command out, so before
 *     repeating it wait until a state query answers, then read the counters or the document state
 *     to see whether it took effect (see Error model); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307; no usable layout gives the return
 * code 3002.
 */
int KORVA_Cheque_ImprimirEX(const char* szBank, const char* szValue, int iDecimals, const char* szPayee, const char* szCity, const char* szDate, const char* szMessage);
/** Another name of KORVA_Cheque_ImprimirEX(), the same function.
 * @copydetails KORVA_Cheque_ImprimirEX */
int KORVA_Imprimir_ChequeEX(const char* szBank, const char* szValue, int iDecimals, const char* szPayee, const char* szCity, const char* szDate, const char* szMessage);
/** Another name of KORVA_Cheque_ImprimirEX(), the same function.
 * @copydetails KORVA_Cheque_ImprimirEX */
int KORVA_Print_CheckEX(const char* szBank, const char* szValue, int iDecimals, const char* szPayee, const char* szCity, const char* szDate, const char* szMessage);

/** Prepares the slip station for an endorsement (waits for the paper).
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Cheque_Preparar_Endosso(void);
/** Another name of KORVA_Cheque_Preparar_Endosso(), the same function.
 * @copydetails KORVA_Cheque_Preparar_Endosso */
int KORVA_Check_Prepare_Paper(void);
/** Another name of KORVA_Cheque_Preparar_Endosso(), the same function.
 * @copydetails KORVA_Cheque_Preparar_Endosso */
int KORVA_Preparar_Endosso_Cheque(void);

/** Prints the endorsement header on the slip station.
 *
 * @param[in] szText1 First text of the endorsement header, up to 20 characters; empty is refused
 *     (class 6).
 * @param[in] szText2 Second text of the endorsement header, up to 20 characters; empty is refused
 *     (class 6).
 * @param[in] iStation Station: 0 or 1; any other value is refused (0x0211).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Endosso_Estacao_Cheque(const char* szText1, const char* szText2, int iStation);
/** Another name of KORVA_Endosso_Estacao_Cheque(), the same function.
 * @copydetails KORVA_Endosso_Estacao_Cheque */
int KORVA_Check_Print_Station(const char* szText1, const char* szText2, int iStation);

/** Prints the endorsement header on the slip station; the same as KORVA_Endosso_Estacao_Cheque()
 * under its own logged name.
 *
 * @param[in] szText1 First text of the endorsement header, up to 20 characters; empty is refused
 *     (class 6).
 * @param[in] szText2 Second text of the endorsement header, up to 20 characters; empty is refused
 *     (class 6).
 * @param[in] iStation Station: 0 or 1; any other value is refused (0x0211).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Cheque_Endosso_Estacao(const char* szText1, const char* szText2, int iStation);
/** Another name of KORVA_Cheque_Endosso_Estacao(), the same function.
 * @copydetails KORVA_Cheque_Endosso_Estacao */
int KORVA_Check_Endorsement_Print_Station(const char* szText1, const char* szText2, int iStation);

/** Prints a whole endorsement: prepares the paper, prints the header and a line, and ejects.
 *
 * @param[in] szText1 First text of the endorsement header, up to 20 characters; empty is refused
 *     (class 6).
 * @param[in] szText2 Second text of the endorsement header, up to 20 characters; empty is refused
 *     (class 6).
 * @param[in] iStation Station: 0 or 1; any other value is refused (0x0211).
 * @param[in] szLine The endorsement line, up to 255 characters; empty is refused (0x0604).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Endosso_Estacao_ChequeEX(const char* szText1, const char* szText2, int iStation, const char* szLine);
/** Another name of KORVA_Endosso_Estacao_ChequeEX(), the same function.
 * @copydetails KORVA_Endosso_Estacao_ChequeEX */
int KORVA_Check_Print_StationEX(const char* szText1, const char* szText2, int iStation, const char* szLine);

/** Prints a whole endorsement; the same as KORVA_Endosso_Estacao_ChequeEX() under its own logged
 * name.
 *
 * @param[in] szText1 First text of the endorsement header, up to 20 characters; empty is refused
 *     (class 6).
 * @param[in] szText2 Second text of the endorsement header, up to 20 characters; empty is refused
 *     (class 6).
 * @param[in] iStation Station: 0 or 1; any other value is refused (0x0211).
 * @param[in] szLine The endorsement line, up to 255 characters; empty is refused (0x0604).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Cheque_Endosso_EstacaoEX(const char* szText1, const char* szText2, int iStation, const char* szLine);
/** Another name of KORVA_Cheque_Endosso_EstacaoEX(), the same function.
 * @copydetails KORVA_Cheque_Endosso_EstacaoEX */
int KORVA_Check_Endorsement_Print_StationEX(const char* szText1, const char* szText2, int iStation, const char* szLine);

/** Prints a whole endorsement with a choice of how the paper leaves.
 *
 * @param[in] szText1 First text of the endorsement header, up to 20 characters; empty is refused
 *     (class 6).
 * @param[in] szText2 Second text of the endorsement header, up to 20 characters; empty is refused
 *     (class 6).
 * @param[in] iStation Station: 0 or 1; any other value is refused (0x0211).
 * @param[in] szLine The endorsement line, up to 255 characters.
 * @param[in] bEject Nonzero ejects the paper forward, 0 expels it back.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Cheque_Endosso_EstacaoCFG(const char* szText1, const char* szText2, int iStation, const char* szLine, int bEject);
/** Another name of KORVA_Cheque_Endosso_EstacaoCFG(), the same function.
 * @copydetails KORVA_Cheque_Endosso_EstacaoCFG */
int KORVA_Check_Endorsement_Print_StationCFG(const char* szText1, const char* szText2, int iStation, const char* szLine, int bEject);

/** Prints one endorsement line on the paper in the slip station.
 *
 * @param[in] szLine The line, up to 40 characters printed; empty is refused (class 6).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Cheque_Imprimir_Endosso(const char* szLine);
/** Another name of KORVA_Cheque_Imprimir_Endosso(), the same function.
 * @copydetails KORVA_Cheque_Imprimir_Endosso */
int KORVA_Check_Print_Text_Line(const char* szLine);
/** Another name of KORVA_Cheque_Imprimir_Endosso(), the same function.
 * @copydetails KORVA_Cheque_Imprimir_Endosso */
int KORVA_Imprimir_Endosso_Cheque(const char* szLine);

/** Ejects the paper from the slip station.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Cheque_Ejetar_Endosso(void);
/** Another name of KORVA_Cheque_Ejetar_Endosso(), the same function.
 * @copydetails KORVA_Cheque_Ejetar_Endosso */
int KORVA_Check_Eject_Paper(void);
/** Another name of KORVA_Cheque_Ejetar_Endosso(), the same function.
 * @copydetails KORVA_Cheque_Ejetar_Endosso */
int KORVA_Ejetar_Endosso_Cheque(void);

/** Cancels the cheque or endorsement being printed.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Cheque_Cancelar_Impressao(void);
/** Another name of KORVA_Cheque_Cancelar_Impressao(), the same function.
 * @copydetails KORVA_Cheque_Cancelar_Impressao */
int KORVA_Cancelar_Impressao_Cheque(void);
/** Another name of KORVA_Cheque_Cancelar_Impressao(), the same function.
 * @copydetails KORVA_Cheque_Cancelar_Impressao */
int KORVA_Check_Cancel(void);

/** Reads the magnetic-ink line (MICR, CMC7) of the cheque in the slip station.
 *
 * @param[out] szMicr Output: the line as read, up to 255 characters.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 * @par Buffers
 * szMicr: at least 256 bytes.
 */
int KORVA_Cheque_Ler_MICR(char* szMicr);
/** Another name of KORVA_Cheque_Ler_MICR(), the same function.
 * @copydetails KORVA_Cheque_Ler_MICR */
int KORVA_Check_Read_MICR(char* szMicr);
/** Another name of KORVA_Cheque_Ler_MICR(), the same function.
 * @copydetails KORVA_Cheque_Ler_MICR */
int KORVA_Ler_Codigo_Cheque(char* szMicr);

/** Sets the folder of the cheque layout file poscheque.dat.
 *
 * @param[in] szFolder The folder, up to 1024 characters (see File locations); empty is refused
 *     (0x0601).
 * @return 0 when the folder is kept (nothing is sent); 1 when it is empty or null. No begin step
 *     runs.
 * @par After a failure
 * The parameter error 0x0601 for an empty folder; otherwise unchanged.
 */
int KORVA_Cheque_Set_Path(const char* szFolder);
/** Another name of KORVA_Cheque_Set_Path(), the same function.
 * @copydetails KORVA_Cheque_Set_Path */
int KORVA_Check_Set_Path(const char* szFolder);

/** Loads or removes the bitmap printed with authentications.
 *
 * @param[in] bEnable Nonzero loads the bitmap, 0 removes it (the texts are then not sent).
 * @param[in] szBitmap The bitmap as hexadecimal digits.
 * @param[in] szValue The bitmap's further field, as the printer takes it.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Config_Aut_Bitmap(int bEnable, const char* szBitmap, const char* szValue);

/** Opens the cash drawer connected to the printer.
 *
 * @param[in] iCharacter Not used (logged as a character).
 * @return 0 when the printer carried out the command, after any number of busy answers within 10
 *     minutes (its command has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout()); 1
 *     when it did not, also when the printer was still busy after those 10 minutes (link result
 *     28); 28 when the printer stayed busy while the library read its firmware build after the
 *     drawer command, once per run (the drawer command was carried out; the next call first lets
 *     the printer finish, see Error model); the nonzero value of a failed begin step; on one older
 *     model the call returns 3 s after the drawer opened.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Gaveta_Abrir(int iCharacter);
/** Another name of KORVA_Gaveta_Abrir(), the same function.
 * @copydetails KORVA_Gaveta_Abrir */
int KORVA_Abrir_Gaveta(int iCharacter);
/** Another name of KORVA_Gaveta_Abrir(), the same function.
 * @copydetails KORVA_Gaveta_Abrir */
int KORVA_Open_Cash_Drawer(int iCharacter);

/** Opens the cash drawer connected to the printer.
 *
 * @return 0 when the printer carried out the command, after any number of busy answers within 10
 *     minutes (its command has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout()); 1
 *     when it did not, also when the printer was still busy after those 10 minutes (link result
 *     28); 28 when the printer stayed busy while the library read its firmware build after the
 *     drawer command, once per run (the drawer command was carried out; the next call first lets
 *     the printer finish, see Error model); the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Impressora_Abrir_Gaveta(void);
/** Another name of KORVA_Impressora_Abrir_Gaveta(), the same function.
 * @copydetails KORVA_Impressora_Abrir_Gaveta */
int KORVA_Printer_Open_Cash_Drawer(void);

/** Reads whether the cash drawer is open.
 *
 * @param[out] piOpen Output: 1 when the drawer is open, 0 when it is closed; null is refused (257).
 * @return 0 when the printer answered, after any number of busy answers within 10 minutes (its
 *     command has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout()); 1 when it did
 *     not, also when the printer was still busy after those 10 minutes (link result 28), or piOpen
 *     is null; the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Gaveta_Obter_Estado(int* piOpen);
/** Another name of KORVA_Gaveta_Obter_Estado(), the same function.
 * @copydetails KORVA_Gaveta_Obter_Estado */
int KORVA_Get_Cash_Drawer_State(int* piOpen);
/** Another name of KORVA_Gaveta_Obter_Estado(), the same function.
 * @copydetails KORVA_Gaveta_Obter_Estado */
int KORVA_Obter_Estado_Gaveta(int* piOpen);

/** Cuts the paper.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Impressora_Cortar_Papel(void);
/** Another name of KORVA_Impressora_Cortar_Papel(), the same function.
 * @copydetails KORVA_Impressora_Cortar_Papel */
int KORVA_Printer_Paper_Cut(void);

/** Feeds the paper by a number of lines.
 *
 * @param[in] iLines Number of lines, 0 to 99 (taken modulo 100: 250 feeds 50).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Impressora_Avancar_Papel(int iLines);
/** Another name of KORVA_Impressora_Avancar_Papel(), the same function.
 * @copydetails KORVA_Impressora_Avancar_Papel */
int KORVA_Printer_Paper_Feed(int iLines);

/** Prints an authentication on the paper in the slip station.
 *
 * @param[in] szText The authentication text, up to 48 characters printed; null is refused (0x0102).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Autenticar_Imprimir(const char* szText);
/** Another name of KORVA_Autenticar_Imprimir(), the same function.
 * @copydetails KORVA_Autenticar_Imprimir */
int KORVA_Autenticar(const char* szText);
/** Another name of KORVA_Autenticar_Imprimir(), the same function.
 * @copydetails KORVA_Autenticar_Imprimir */
int KORVA_Authenticate(const char* szText);

/** Prints an authentication and waits until the paper is taken out.
 *
 * @param[in] szText The authentication text, up to 48 characters printed; null is refused (0x0102).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Autenticar_ImprimirEX(const char* szText);
/** Another name of KORVA_Autenticar_ImprimirEX(), the same function.
 * @copydetails KORVA_Autenticar_ImprimirEX */
int KORVA_AutenticarEX(const char* szText);
/** Another name of KORVA_Autenticar_ImprimirEX(), the same function.
 * @copydetails KORVA_Autenticar_ImprimirEX */
int KORVA_AuthenticateEX(const char* szText);

/** Authenticates the payment of an instalment with the instalment table of the settings.
 *
 * @param[in] szLine1 First line of the authentication.
 * @param[in] szLine2 Second line of the authentication.
 * @param[in] iInstalment The instalment's row 1 to 24 of the settings' instalment table; below 1
 *     prints 0.
 * @param[in] iLate 0 (or below) prints the row's payment value (PAGAMENTO), above 0 its late value
 *     (ATRASO).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Autenticar_Imprimir_Parcela(const char* szLine1, const char* szLine2, int iInstalment, int iLate);
/** Another name of KORVA_Autenticar_Imprimir_Parcela(), the same function.
 * @copydetails KORVA_Autenticar_Imprimir_Parcela */
int KORVA_Authenticate_Print_Parcel(const char* szLine1, const char* szLine2, int iInstalment, int iLate);

/** Prints the last authentication again.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Autenticar_Reimprimir(void);
/** Another name of KORVA_Autenticar_Reimprimir(), the same function.
 * @copydetails KORVA_Autenticar_Reimprimir */
int KORVA_ReAuthenticate(void);
/** Another name of KORVA_Autenticar_Reimprimir(), the same function.
 * @copydetails KORVA_Autenticar_Reimprimir */
int KORVA_Reimprimir_Autenticacao(void);

/** Prints the last authentication again and waits until the paper is taken out.
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; only the slip-station model
 * (RQ-K4200) has it: on another model the return code is 0307.
 */
int KORVA_Autenticar_ReimprimirEX(void);
/** Another name of KORVA_Autenticar_ReimprimirEX(), the same function.
 * @copydetails KORVA_Autenticar_ReimprimirEX */
int KORVA_ReAuthenticateEX(void);
/** Another name of KORVA_Autenticar_ReimprimirEX(), the same function.
 * @copydetails KORVA_Autenticar_ReimprimirEX */
int KORVA_Reimprimir_AutenticacaoEX(void);

/** @} */

/** @name Display, scanner, symbol reader, firmware and pass-through
 */
/** @{ */

/** Shows a text on the customer display.
 *
 * @param[in] szText The text, up to 255 characters; null is refused (257).
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Display_Enviar_Texto(const char* szText);
/** Another name of KORVA_Display_Enviar_Texto(), the same function.
 * @copydetails KORVA_Display_Enviar_Texto */
int KORVA_Display_Send_Text(const char* szText);

/** Moves or sets the customer display's cursor.
 *
 * @param[in] iPosition The cursor operation, 0 to 10 (the display's cursor commands); other values
 *     0.
 * @param[in] iFirst First number of the operation (a column or line); 0 sends nothing.
 * @param[in] iSecond Second number of the operation; 0 sends nothing.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Display_Cursor(int iPosition, int iFirst, int iSecond);
/** Another name of KORVA_Display_Cursor(), the same function.
 * @copydetails KORVA_Display_Cursor */
int KORVA_Display_Set_Cursor(int iPosition, int iFirst, int iSecond);

/** Clears the customer display.
 *
 * @param[in] iMode 1 the display's second clear mode; any other value the first.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Display_Apagar_Texto(int iMode);
/** Another name of KORVA_Display_Apagar_Texto(), the same function.
 * @copydetails KORVA_Display_Apagar_Texto */
int KORVA_Display_Clear(int iMode);

/** Sets up to three settings of the customer display.
 *
 * @param[in] iValue0 First setting, 0 to 16; a larger or negative value leaves it.
 * @param[in] iValue1 Second setting, 0 to 16; a larger or negative value leaves it.
 * @param[in] iValue2 Third setting, 0 to 16; a larger or negative value leaves it.
 * @return 0 when every setting sent was taken (also when none was sent); 1 at the first refusal;
 *     the nonzero value of a failed begin step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Display_Configurar(int iValue0, int iValue1, int iValue2);
/** Another name of KORVA_Display_Configurar(), the same function.
 * @copydetails KORVA_Display_Configurar */
int KORVA_Display_Config(int iValue0, int iValue1, int iValue2);

/** Initialises the customer display.
 *
 * @param[in] iMode 1, 2 or 3 the display's initialisation modes; any other value the default.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders).
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Display_Inicializar(int iMode);
/** Another name of KORVA_Display_Inicializar(), the same function.
 * @copydetails KORVA_Display_Inicializar */
int KORVA_Display_Start(int iMode);

/** Signs a file with an EAD line made with the RSA key the caller gives.
 *
 * @param[in] szFile The file to sign; a line end is added when it lacks one, then the EAD line is
 *     appended; a failed signature leaves the file as it was.
 * @param[in] iUnused1 Not used.
 * @param[in] iUnused2 Not used.
 * @param[in] szModulus The modulus of a 1024-bit RSA key with public exponent 65537: exactly 256
 *     hexadecimal digits.
 * @param[in] szPrivateExponent The key's private exponent: exactly 256 hexadecimal digits. A
 *     secret: it never reaches the log, the library wipes its copy, and the caller should wipe its
 *     own after the call.
 * @return 0 when the file is signed; 1 when a key text is not 256 hexadecimal digits, the modulus
 *     is below 2, or the file cannot be read or written (a log line says which); the nonzero value
 *     of a failed begin step.
 * @par After a failure
 * Nothing of the operation's own: the parameter error is cleared, as every call that logs clears
 * it; the other four values hold what the previous call left there, or what the begin step's
 * exchanges (the first call's set-up) or its failure wrote.
 */
int KORVA_Display_Antiga(const char* szFile, int iUnused1, int iUnused2, const char* szModulus, const char* szPrivateExponent);
/** Another name of KORVA_Display_Antiga(), the same function.
 * @copydetails KORVA_Display_Antiga */
int KORVA_Display_OLD(const char* szFile, int iUnused1, int iUnused2, const char* szModulus, const char* szPrivateExponent);

/** Prints a fiscal-memory reading and keeps its text in the printer folder's LMF/ folder, named
 * after the reading's COO.
 *
 * @param[in] szFirst Start of the range: a Z counter or, with mode bit 0, a date.
 * @param[in] szSecond End of the range, in the same form.
 * @param[in] iMode Reading mode as for KORVA_RelatorioFiscal_Leitura_MF(); only modes whose bits 0
 *     to 2 are 4 to 7 (printed) write the text.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders). The call writes no log
 *     line.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Display_Antiga2(const char* szFirst, const char* szSecond, int iMode);
/** Another name of KORVA_Display_Antiga2(), the same function.
 * @copydetails KORVA_Display_Antiga2 */
int KORVA_Display_OLD2(const char* szFirst, const char* szSecond, int iMode);

/** Merges the texts kept by KORVA_Display_Antiga2() into a text mirror, in place of the
 * fiscal-memory reading titles.
 *
 * @param[in] szMirrorFile The mirror file (56 columns a line): this user's regular file, which the
 *     merged text replaces.
 * @return 0 when the merge ran: the merged text, written beside the mirror under a private
 *     temporary name, replaced it in one rename, whatever file system the mirror is on; 1 when the
 *     mirror cannot be read, the file beside it cannot be made or written, or the rename fails, the
 *     mirror left as it was and a log line saying why; the nonzero value of a failed begin step.
 *     The call writes no argument or result line; the merge logs the files it reads and makes.
 * @par After a failure
 * Nothing of the operation's own: the parameter error is cleared, as every call that logs clears
 * it; the other four values hold what the previous call left there, or what the begin step's
 * exchanges (the first call's set-up) or its failure wrote.
 */
int KORVA_Display_Antiga3(const char* szMirrorFile);
/** Another name of KORVA_Display_Antiga3(), the same function.
 * @copydetails KORVA_Display_Antiga3 */
int KORVA_Display_OLD3(const char* szMirrorFile);

/** Starts a scan with the printer's image scanner.
 *
 * @param[in] iMode The scan mode (a byte).
 * @param[out] piValue1 Output: first byte of the scanner's answer.
 * @param[out] piValue2 Output: second byte of the answer.
 * @param[out] piValue3 Output: third byte.
 * @param[out] piValue4 Output: fourth byte.
 * @param[out] piValue5 Output: fifth byte.
 * @param[out] piValue6 Output: sixth byte.
 * @param[out] piValue7 Output: seventh byte.
 * @param[out] piValue8 Output: eighth byte.
 * @param[out] piValue9 Output: ninth byte.
 * @param[out] piValue10 Output: tenth byte.
 * @param[out] piValue11 Output: eleventh byte (each 0 when the answer is shorter).
 * @return 0 when the printer carried out the command; 1 when it did not; the nonzero value of a
 *     failed begin step. The call writes no log line.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Scanner_Iniciar(int iMode, int* piValue1, int* piValue2, int* piValue3, int* piValue4, int* piValue5, int* piValue6, int* piValue7, int* piValue8, int* piValue9, int* piValue10, int* piValue11);
/** Another name of KORVA_Scanner_Iniciar(), the same function.
 * @copydetails KORVA_Scanner_Iniciar */
int KORVA_Scanner_Start(int iMode, int* piValue1, int* piValue2, int* piValue3, int* piValue4, int* piValue5, int* piValue6, int* piValue7, int* piValue8, int* piValue9, int* piValue10, int* piValue11);

/** Reads the next part of the scanned image.
 *
 * @param[out] pbImage Output: up to 2048 bytes of the image.
 * @param[out] piFlag Output: the scanner's continuation byte.
 * @return 0 when the printer carried out the command; 1 when it did not; the nonzero value of a
 *     failed begin step. The call writes no log line.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * pbImage: at least 2048 bytes.
 */
int KORVA_Scanner_Continuar(unsigned char* pbImage, int* piFlag);
/** Another name of KORVA_Scanner_Continuar(), the same function.
 * @copydetails KORVA_Scanner_Continuar */
int KORVA_Scanner_Continue(unsigned char* pbImage, int* piFlag);

/** Ends the scan.
 *
 * @return 0 when the printer carried out the command; 1 when it did not; the nonzero value of a
 *     failed begin step. The call writes no log line.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Scanner_Finalizar(void);
/** Another name of KORVA_Scanner_Finalizar(), the same function.
 * @copydetails KORVA_Scanner_Finalizar */
int KORVA_Scanner_End(void);

/** Cancels the scan.
 *
 * @return 0 when the printer carried out the command; 1 when it did not; the nonzero value of a
 *     failed begin step. The call writes no log line.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Scanner_Cancelar(void);
/** Another name of KORVA_Scanner_Cancelar(), the same function.
 * @copydetails KORVA_Scanner_Cancelar */
int KORVA_Scanner_Void(void);

/** Runs the scanner's pre-scan.
 *
 * @param[out] piFirst Output: a byte of the printer's answer (signed).
 * @param[out] piSecond Output: the answer's second byte repeated in the three low bytes.
 * @return 0 when the printer carried out the command; 1 when it did not; the nonzero value of a
 *     failed begin step. The call writes no log line.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Scanner_Pre_Scan(int* piFirst, int* piSecond);

/** Sets the scan area.
 *
 * @param[in] iA A byte of the scanner command (its low 8 bits) (1).
 * @param[in] iB A byte of the scanner command (its low 8 bits) (2).
 * @param[in] iC A byte of the scanner command (its low 8 bits) (3).
 * @param[in] iD A byte of the scanner command (its low 8 bits) (4).
 * @return 0 when the printer carried out the command; 1 when it did not; the nonzero value of a
 *     failed begin step. The call writes no log line.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Scanner_Configurar_Area(int iA, int iB, int iC, int iD);
/** Another name of KORVA_Scanner_Configurar_Area(), the same function.
 * @copydetails KORVA_Scanner_Configurar_Area */
int KORVA_Scanner_Config_Area(int iA, int iB, int iC, int iD);

/** Reads the scan area.
 *
 * @param[out] piA Output: a byte of the printer's answer (signed) (1).
 * @param[out] piB Output: a byte of the printer's answer (signed) (2).
 * @param[out] piC Output: a byte of the printer's answer (signed) (3).
 * @param[out] piD Output: a byte of the printer's answer (signed) (4).
 * @return 0 when the printer carried out the command; 1 when it did not; the nonzero value of a
 *     failed begin step. The call writes no log line.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Scanner_Obter_Area(int* piA, int* piB, int* piC, int* piD);
/** Another name of KORVA_Scanner_Obter_Area(), the same function.
 * @copydetails KORVA_Scanner_Obter_Area */
int KORVA_Scanner_Get_Area(int* piA, int* piB, int* piC, int* piD);

/** Sets a crop area of the scan.
 *
 * @param[in] iA A byte of the scanner command (its low 8 bits) (1, the crop number).
 * @param[in] iB A byte of the scanner command (its low 8 bits) (2).
 * @param[in] iC A byte of the scanner command (its low 8 bits) (3).
 * @param[in] iD A byte of the scanner command (its low 8 bits) (4).
 * @param[in] iE A byte of the scanner command (its low 8 bits) (5).
 * @return 0 when the printer carried out the command; 1 when it did not; the nonzero value of a
 *     failed begin step. The call writes no log line.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Scanner_Configurar_Recorte(int iA, int iB, int iC, int iD, int iE);
/** Another name of KORVA_Scanner_Configurar_Recorte(), the same function.
 * @copydetails KORVA_Scanner_Configurar_Recorte */
int KORVA_ScannerConfigRecorte(int iA, int iB, int iC, int iD, int iE);
/** Another name of KORVA_Scanner_Configurar_Recorte(), the same function.
 * @copydetails KORVA_Scanner_Configurar_Recorte */
int KORVA_Scanner_Config_Crop(int iA, int iB, int iC, int iD, int iE);

/** Reads a crop area of the scan.
 *
 * @param[in] iCrop The crop number (a byte).
 * @param[out] piA Output: a byte of the printer's answer (signed) (1).
 * @param[out] piB Output: a byte of the printer's answer (signed) (2).
 * @param[out] piC Output: a byte of the printer's answer (signed) (3).
 * @param[out] piD Output: a byte of the printer's answer (signed) (4).
 * @return 0 when the printer carried out the command; 1 when it did not; the nonzero value of a
 *     failed begin step. The call writes no log line.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Scanner_Obter_Recorte(int iCrop, int* piA, int* piB, int* piC, int* piD);
/** Another name of KORVA_Scanner_Obter_Recorte(), the same function.
 * @copydetails KORVA_Scanner_Obter_Recorte */
int KORVA_Scanner_Get_Crop(int iCrop, int* piA, int* piB, int* piC, int* piD);

/** Removes a crop area of the scan.
 *
 * @param[in] iCrop The crop number (a byte).
 * @return 0 when the printer carried out the command; 1 when it did not; the nonzero value of a
 *     failed begin step. The call writes no log line.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Scanner_Apagar_Recorte(int iCrop);
/** Another name of KORVA_Scanner_Apagar_Recorte(), the same function.
 * @copydetails KORVA_Scanner_Apagar_Recorte */
int KORVA_Scanner_Void_Crop(int iCrop);

/** Opens the second serial port, the one of the two-dimensional symbol reader.
 *
 * @param[in] iSpeed Speed in bits per second.
 * @param[in] iPort Port number n of COMn (see File locations); low 16 bits.
 * @param[in] iDataBits Data bits, 7 or 8 (low 16 bits).
 * @param[in] iParity Parity letter as a character: 'n', 'e' or 'o' (low 16 bits).
 * @param[in] iStopBits Stop bits, 1 or 2 (low 16 bits).
 * @return 0 when the port is open; 1 when not. The call writes no log line.
 * @par After a failure
 * The open's result as the link result, the reply words 0.
 */
int KORVA_Open_Scanner_Port(int iSpeed, int iPort, int iDataBits, int iParity, int iStopBits);

/** Closes the symbol reader's serial port.
 *
 * @return 0 when the port was closed; 3 when it was not open. The call writes no log line.
 * @par After a failure
 * The status record is left as the previous call left it.
 */
int KORVA_Close_Scanner_Port(void);

/** Clears the symbol reader's buffers before a new reading.
 *
 * @return No meaning (the call does its work and returns 0 or the reader's state).
 * @par After a failure
 * Unchanged: the symbol reader's port records nothing.
 */
int KORVA_Initialize_Aztec_Interface(void);

/** Reads one frame from the symbol reader.
 *
 * @return 0 when a frame was read; otherwise the result of the last read on the port.
 * @par After a failure
 * Unchanged: the symbol reader's port records nothing.
 */
int KORVA_Read_Aztec_Symbol(void);

/** Decodes the header of the frame read last.
 *
 * @param[out] piIndex Output: the symbol's index in the reading.
 * @return 0 when the symbol was accepted; 1 when not.
 * @par After a failure
 * Unchanged: the symbol reader's port records nothing.
 */
int KORVA_Decode_Symbol(int* piIndex);

/** Resets the count of symbols read.
 *
 * @return No meaning (the call does its work and returns 0 or the reader's state).
 * @par After a failure
 * Unchanged: the symbol reader's port records nothing.
 */
int KORVA_Reset_Symbols_Read(void);

/** Adds the decoded symbol's data to the reading.
 *
 * @return No meaning (the call does its work and returns 0 or the reader's state).
 * @par After a failure
 * Unchanged: the symbol reader's port records nothing.
 */
int KORVA_Update_Output_Buffer(void);

/** Gives the data of every symbol of the reading.
 *
 * @param[out] pbData Output: the data of the symbols in index order.
 * @param[out] piCount Output: the number of bytes written.
 * @return The number of bytes written.
 * @par After a failure
 * Unchanged: the symbol reader's port records nothing.
 * @par Buffers
 * pbData: at least 309136 bytes.
 */
int KORVA_Get_Output_Buffer(unsigned char* pbData, int* piCount);

/** Tells whether every symbol of the reading was received.
 *
 * @return 1 when the reading is complete, else 0.
 * @par After a failure
 * Unchanged: the symbol reader's port records nothing.
 */
int KORVA_Is_Read_Completed(void);

/** Clears the symbol reader's frame buffer.
 *
 * @return No meaning (the call does its work and returns 0 or the reader's state).
 * @par After a failure
 * Unchanged: the symbol reader's port records nothing.
 */
int KORVA_Empty_Symbol_Read_Buffer(void);

/** Tells whether the symbol reader's port has unread bytes.
 *
 * @return 1 when bytes are waiting, else 0.
 * @par After a failure
 * Unchanged: the symbol reader's port records nothing.
 */
int KORVA_Is_Scanner_Data_Available(void);

/** Sets the frame size of the symbol reader.
 *
 * @param[in] iType 1 frames of 512 bytes, 2 frames of 363 bytes; any other value leaves it.
 * @return 0 always.
 * @par After a failure
 * Unchanged: the symbol reader's port records nothing.
 */
int KORVA_Set_Printer_Type(int iType);

/** Reads one block of the printer's firmware.
 *
 * @param[in] szRequest The block request, up to 16 characters; null is refused (257).
 * @param[out] pbData Output: the block's bytes, as many as the printer names.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders). The call writes no log
 *     line.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * pbData: the byte count the printer names, at most 36863 bytes.
 */
int KORVA_Download_Firmware(const char* szRequest, unsigned char* pbData);
/** Another name of KORVA_Download_Firmware(), the same function.
 * @copydetails KORVA_Download_Firmware */
int KORVA_Get_Firmware(const char* szRequest, unsigned char* pbData);

/** Starts the reading of the printer's signed firmware (DS).
 *
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders). The call writes no log
 *     line.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Inicia_Download_Firmware_DS(void);
/** Another name of KORVA_Inicia_Download_Firmware_DS(), the same function.
 * @copydetails KORVA_Inicia_Download_Firmware_DS */
int KORVA_IniciaDownloadFirmwareDS(void);
/** Another name of KORVA_Inicia_Download_Firmware_DS(), the same function.
 * @copydetails KORVA_Inicia_Download_Firmware_DS */
int KORVA_Start_Get_Firmware_DS(void);

/** Reads the next block of the printer's signed firmware (DS).
 *
 * @param[out] pbData Output: the block's bytes, as many as the printer names.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders). The call writes no log
 *     line.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * pbData: the byte count the printer names, at most 36863 bytes.
 */
int KORVA_Download_Firmware_DS(unsigned char* pbData);
/** Another name of KORVA_Download_Firmware_DS(), the same function.
 * @copydetails KORVA_Download_Firmware_DS */
int KORVA_Get_Firmware_DS(unsigned char* pbData);

/** Reads one block of the detail-tape memory dump.
 *
 * @param[out] szPosition In and out: the block's position; "0" starts the dump, "999999" asks for
 *     the closing trailer (404 bytes); receives the next position.
 * @param[out] pbData Output: the block's bytes.
 * @param[out] piBlockSize Output: the block size, 528, 1056 or 4224 bytes by firmware build.
 * @param[out] pcMore Output: 'S' while more blocks follow, 'N' after the trailer.
 * @return 0 when the printer carried out the command; 1 when it did not (a refused argument, a link
 *     error or a printer return code other than 0); the nonzero value of a failed begin step (the
 *     port of the open-and-close-per-command mode or the printer's folders); 28 when the printer
 *     stayed busy: it may still carry the command out, so before repeating it wait until a state
 *     query answers, then read the counters or the document state to see whether it took effect
 *     (see Error model). The call writes no log line.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values; a null pbData or pcMore gives
 * its parameter error.
 * @par Buffers
 * szPosition: at least 16 bytes, holding the position text; pbData: at least 4224 bytes; pcMore:
 * one character.
 */
int KORVA_Obter_Binario_MFD(char* szPosition, unsigned char* pbData, int* piBlockSize, char* pcMore);
/** Another name of KORVA_Obter_Binario_MFD(), the same function.
 * @copydetails KORVA_Obter_Binario_MFD */
int KORVA_Get_Dump_MFD(char* szPosition, unsigned char* pbData, int* piBlockSize, char* pcMore);

/** Downloads the whole detail-tape memory into a dump file.
 *
 * @param[in] szFile The dump file (see File locations). One that already holds the dump of an
 *     unchanged generation 3 memory (the same header and the trailer's mark) is left as it is: 0
 *     after the first block, nothing more asked. Any other file, a generation 4 memory's dump
 *     included, is replaced whole (a new file) once the download completes.
 * @return 0 when the dump is whole, after any number of busy answers within 10 minutes (its command
 *     has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout()); 1 when it is not: a link
 *     failure, a block the printer refused, the printer still busy after 10 minutes (link result
 *     28), or a file that cannot be made; 28 when the printer stayed busy while the library read
 *     its firmware build, once per run, before the download; the nonzero value of a failed begin
 *     step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 */
int KORVA_Obter_Arquivo_Binario_MFD(const char* szFile);
/** Another name of KORVA_Obter_Arquivo_Binario_MFD(), the same function.
 * @copydetails KORVA_Obter_Arquivo_Binario_MFD */
int KORVA_Get_Dump_MFD_File(const char* szFile);

/** Downloads the whole detail-tape memory into a dump file, reporting the progress.
 *
 * @param[in] szFile The dump file (see File locations).
 * @param[out] szProgress Output: an estimate of the share done in ten-thousandths, 0 to 9999, as
 *     digits, written after each block. It may stop short of 9999 on a complete run: the result,
 *     not the progress, says the dump is whole.
 * @return 0 when the dump is whole, after any number of busy answers within 10 minutes (its command
 *     has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout()); 1 when it is not: a link
 *     failure, a block the printer refused, the printer still busy after 10 minutes (link result
 *     28), or a file that cannot be made; 28 when the printer stayed busy while the library read
 *     its firmware build, once per run, before the download; the nonzero value of a failed begin
 *     step.
 * @par After a failure
 * The link result of the last exchange (its three reply words then 0), or the printer's status
 * words and return code; an argument refused before anything was sent leaves its parameter error
 * (class x 256 + argument number) and zeros in the other four values.
 * @par Buffers
 * szProgress: at least 5 bytes.
 */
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

/** Opens a fiscal ticket, optionally with the consumer's data, and gives back its numbers.
 *
 * @param[in] szConsumerId Consumer's CPF or CNPJ (may be empty).
 * @param[in] szConsumerName Consumer's name (may be empty).
 * @param[in] szConsumerAddress Consumer's address (may be empty).
 * @param[out] szDocument Output: the document number (COO); left as it was in this build.
 * @param[out] szOut5 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut6 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut7 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szDocument: at least 10 bytes; szOut5: at least 16 bytes; szOut6: at least 15 bytes; szOut7: at
 * least 21 bytes.
 */
int KORVA_QRT_ECF_Fiscal_Abrir_Cupom(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
/** Another name of KORVA_QRT_ECF_Fiscal_Abrir_Cupom(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Abrir_Cupom */
int KORVA_VQD_Fiscal_Abrir_Cupom(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
/** Another name of KORVA_QRT_ECF_Fiscal_Abrir_Cupom(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Abrir_Cupom */
int _KORVA_VQD_Fiscal_Abrir_Cupom(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
/** Another name of KORVA_QRT_ECF_Fiscal_Abrir_Cupom(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Abrir_Cupom */
int KORVAQRTECFFiscalAbrirCupom(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);

/** Opens a fiscal ticket, optionally with the consumer's data; the form without outputs.
 *
 * @param[in] szConsumerId Consumer's CPF or CNPJ (may be empty).
 * @param[in] szConsumerName Consumer's name (may be empty).
 * @param[in] szConsumerAddress Consumer's address (may be empty).
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Fiscal_Abrir_CupomEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
/** Another name of KORVA_QRT_ECF_Fiscal_Abrir_CupomEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Abrir_CupomEX */
int KORVA_VQD_Fiscal_Abrir_CupomEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
/** Another name of KORVA_QRT_ECF_Fiscal_Abrir_CupomEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Abrir_CupomEX */
int _KORVA_VQD_Fiscal_Abrir_CupomEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
/** Another name of KORVA_QRT_ECF_Fiscal_Abrir_CupomEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Abrir_CupomEX */
int KORVAQRTECFFiscalAbrirCupomEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);

/** Sells an item on the open fiscal ticket and gives back its number.
 *
 * @param[in] szCode Item code.
 * @param[in] szDescription Description.
 * @param[in] szTaxIndex Tax-rate index in the printer's table.
 * @param[in] szUnit Unit.
 * @param[in] szQuantity Quantity as digits; a number written as text.
 * @param[in] szQuantityDecimals Decimal places of the quantity; a number written as text.
 * @param[in] szUnitPrice Unit price as digits; a number written as text.
 * @param[in] szPriceDecimals Decimal places of the unit price; a number written as text.
 * @param[in] szRounding Rounding or truncation of the item total.
 * @param[out] szItem Output: the item number; left as it was in this build.
 * @param[out] szOut11 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut12 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szItem: at least 4 bytes; szOut11: at least 9 bytes; szOut12: at least 14 bytes.
 */
int KORVA_QRT_ECF_Fiscal_Vender_Item(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding, char* szItem, char* szOut11, char* szOut12);
/** Another name of KORVA_QRT_ECF_Fiscal_Vender_Item(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Vender_Item */
int KORVA_VQD_Fiscal_Vender_Item(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding, char* szItem, char* szOut11, char* szOut12);
/** Another name of KORVA_QRT_ECF_Fiscal_Vender_Item(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Vender_Item */
int _KORVA_VQD_Fiscal_Vender_Item(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding, char* szItem, char* szOut11, char* szOut12);
/** Another name of KORVA_QRT_ECF_Fiscal_Vender_Item(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Vender_Item */
int KORVAQRTECFFiscalVenderItem(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding, char* szItem, char* szOut11, char* szOut12);

/** Sells an item on the open fiscal ticket; the form without outputs.
 *
 * @param[in] szCode Item code.
 * @param[in] szDescription Description.
 * @param[in] szTaxIndex Tax-rate index in the printer's table.
 * @param[in] szUnit Unit.
 * @param[in] szQuantity Quantity as digits; a number written as text.
 * @param[in] szQuantityDecimals Decimal places of the quantity; a number written as text.
 * @param[in] szUnitPrice Unit price as digits; a number written as text.
 * @param[in] szPriceDecimals Decimal places of the unit price; a number written as text.
 * @param[in] szRounding Rounding or truncation of the item total.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Fiscal_Vender_ItemEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding);
/** Another name of KORVA_QRT_ECF_Fiscal_Vender_ItemEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Vender_ItemEX */
int KORVA_VQD_Fiscal_Vender_ItemEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding);
/** Another name of KORVA_QRT_ECF_Fiscal_Vender_ItemEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Vender_ItemEX */
int _KORVA_VQD_Fiscal_Vender_ItemEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding);
/** Another name of KORVA_QRT_ECF_Fiscal_Vender_ItemEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Vender_ItemEX */
int KORVAQRTECFFiscalVenderItemEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szRounding);

/** Cancels an item of the open fiscal ticket.
 *
 * @param[in] szItem Item number; a number written as text.
 * @param[out] szOut2 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szOut2: at least 14 bytes.
 */
int KORVA_QRT_ECF_Fiscal_Cancelar_Item(const char* szItem, char* szOut2);
/** Another name of KORVA_QRT_ECF_Fiscal_Cancelar_Item(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Cancelar_Item */
int KORVA_VQD_Fiscal_Cancelar_Item(const char* szItem, char* szOut2);
/** Another name of KORVA_QRT_ECF_Fiscal_Cancelar_Item(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Cancelar_Item */
int _KORVA_VQD_Fiscal_Cancelar_Item(const char* szItem, char* szOut2);
/** Another name of KORVA_QRT_ECF_Fiscal_Cancelar_Item(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Cancelar_Item */
int KORVAQRTECFFiscalCancelarItem(const char* szItem, char* szOut2);

/** Cancels an item of the open fiscal ticket; the form without outputs.
 *
 * @param[in] szItem Item number; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Fiscal_Cancelar_ItemEX(const char* szItem);
/** Another name of KORVA_QRT_ECF_Fiscal_Cancelar_ItemEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Cancelar_ItemEX */
int KORVA_VQD_Fiscal_Cancelar_ItemEX(const char* szItem);
/** Another name of KORVA_QRT_ECF_Fiscal_Cancelar_ItemEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Cancelar_ItemEX */
int _KORVA_VQD_Fiscal_Cancelar_ItemEX(const char* szItem);
/** Another name of KORVA_QRT_ECF_Fiscal_Cancelar_ItemEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Cancelar_ItemEX */
int KORVAQRTECFFiscalCancelarItemEX(const char* szItem);

/** Registers a payment on the fiscal ticket.
 *
 * @param[in] szForm Payment form's index; a number written as text.
 * @param[in] szAmount Amount as digits; a number written as text.
 * @param[in] szNumber3 Field 3 of the command; a number written as text.
 * @param[in] szDescription Description.
 * @param[in] szNumber5 Field 5 of the command; a number written as text.
 * @param[out] szOut6 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szOut6: at least 14 bytes.
 */
int KORVA_QRT_ECF_Fiscal_Pagamento(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5, char* szOut6);
/** Another name of KORVA_QRT_ECF_Fiscal_Pagamento(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Pagamento */
int KORVA_VQD_Fiscal_Pagamento(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5, char* szOut6);
/** Another name of KORVA_QRT_ECF_Fiscal_Pagamento(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Pagamento */
int _KORVA_VQD_Fiscal_Pagamento(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5, char* szOut6);
/** Another name of KORVA_QRT_ECF_Fiscal_Pagamento(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Pagamento */
int KORVAQRTECFFiscalPagamento(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5, char* szOut6);

/** Registers a payment on the fiscal ticket; the form without outputs.
 *
 * @param[in] szForm Payment form's index; a number written as text.
 * @param[in] szAmount Amount as digits; a number written as text.
 * @param[in] szNumber3 Field 3 of the command; a number written as text.
 * @param[in] szDescription Description.
 * @param[in] szNumber5 Field 5 of the command; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Fiscal_PagamentoEX(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5);
/** Another name of KORVA_QRT_ECF_Fiscal_PagamentoEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_PagamentoEX */
int KORVA_VQD_Fiscal_PagamentoEX(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5);
/** Another name of KORVA_QRT_ECF_Fiscal_PagamentoEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_PagamentoEX */
int _KORVA_VQD_Fiscal_PagamentoEX(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5);
/** Another name of KORVA_QRT_ECF_Fiscal_PagamentoEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_PagamentoEX */
int KORVAQRTECFFiscalPagamentoEX(const char* szForm, const char* szAmount, const char* szNumber3, const char* szDescription, const char* szNumber5);

/** Closes the fiscal ticket with a message and gives back its numbers and payments.
 *
 * @param[in] szSelector1 First selector of the command's variant; a number written as text.
 * @param[in] szSelector2 Second selector of the command's variant; a number written as text.
 * @param[in] szMessage Message text.
 * @param[out] szDocument Output: the document number (COO); left as it was in this build.
 * @param[out] szOut5 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut6 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szPayments Output: the payments list; left as it was in this build.
 * @param[out] szList8 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szList9 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szList10 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szDocument: at least 10 bytes; szOut5: at least 16 bytes; szOut6: at least 15 bytes; szPayments:
 * at least 41 bytes; szList8: at least 41 bytes; szList9: at least 261 bytes; szList10: at least 41
 * bytes.
 */
int KORVA_QRT_ECF_Fiscal_Fechar_Cupom(const char* szSelector1, const char* szSelector2, const char* szMessage, char* szDocument, char* szOut5, char* szOut6, char* szPayments, char* szList8, char* szList9, char* szList10);
/** Another name of KORVA_QRT_ECF_Fiscal_Fechar_Cupom(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Fechar_Cupom */
int KORVA_VQD_Fiscal_Fechar_Cupom(const char* szSelector1, const char* szSelector2, const char* szMessage, char* szDocument, char* szOut5, char* szOut6, char* szPayments, char* szList8, char* szList9, char* szList10);
/** Another name of KORVA_QRT_ECF_Fiscal_Fechar_Cupom(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Fechar_Cupom */
int _KORVA_VQD_Fiscal_Fechar_Cupom(const char* szSelector1, const char* szSelector2, const char* szMessage, char* szDocument, char* szOut5, char* szOut6, char* szPayments, char* szList8, char* szList9, char* szList10);
/** Another name of KORVA_QRT_ECF_Fiscal_Fechar_Cupom(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Fechar_Cupom */
int KORVAQRTECFFiscalFecharCupom(const char* szSelector1, const char* szSelector2, const char* szMessage, char* szDocument, char* szOut5, char* szOut6, char* szPayments, char* szList8, char* szList9, char* szList10);

/** Closes the fiscal ticket with a message; the form without outputs.
 *
 * @param[in] szSelector1 First selector of the command's variant; a number written as text.
 * @param[in] szSelector2 Second selector of the command's variant; a number written as text.
 * @param[in] szMessage Message text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Fiscal_Fechar_CupomEX(const char* szSelector1, const char* szSelector2, const char* szMessage);
/** Another name of KORVA_QRT_ECF_Fiscal_Fechar_CupomEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Fechar_CupomEX */
int KORVA_VQD_Fiscal_Fechar_CupomEX(const char* szSelector1, const char* szSelector2, const char* szMessage);
/** Another name of KORVA_QRT_ECF_Fiscal_Fechar_CupomEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Fechar_CupomEX */
int _KORVA_VQD_Fiscal_Fechar_CupomEX(const char* szSelector1, const char* szSelector2, const char* szMessage);
/** Another name of KORVA_QRT_ECF_Fiscal_Fechar_CupomEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Fechar_CupomEX */
int KORVAQRTECFFiscalFecharCupomEX(const char* szSelector1, const char* szSelector2, const char* szMessage);

/** Cancels a fiscal ticket.
 *
 * @param[in] szDocument Document number (COO); a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Fiscal_Cancelar_Cupom(const char* szDocument);
/** Another name of KORVA_QRT_ECF_Fiscal_Cancelar_Cupom(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Cancelar_Cupom */
int KORVA_VQD_Fiscal_Cancelar_Cupom(const char* szDocument);
/** Another name of KORVA_QRT_ECF_Fiscal_Cancelar_Cupom(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Cancelar_Cupom */
int _KORVA_VQD_Fiscal_Cancelar_Cupom(const char* szDocument);
/** Another name of KORVA_QRT_ECF_Fiscal_Cancelar_Cupom(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Cancelar_Cupom */
int KORVAQRTECFFiscalCancelarCupom(const char* szDocument);

/** Opens a fiscal ticket of the electronic kind (CF-e) with its identification fields.
 *
 * @param[in] szArg1 Field 1 of the command.
 * @param[in] szArg2 Field 2 of the command.
 * @param[in] szArg3 Field 3 of the command.
 * @param[in] szArg4 Field 4 of the command.
 * @param[in] szArg5 Field 5 of the command.
 * @param[in] szArg6 Field 6 of the command.
 * @param[in] szArg7 Field 7 of the command.
 * @param[in] szArg8 Field 8 of the command.
 * @param[in] szArg9 Field 9 of the command.
 * @param[in] szArg10 Field 10 of the command.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Fiscal_Abrir_Cupom_CFE(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6, const char* szArg7, const char* szArg8, const char* szArg9, const char* szArg10);
/** Another name of KORVA_QRT_ECF_Fiscal_Abrir_Cupom_CFE(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Abrir_Cupom_CFE */
int KORVA_VQD_Fiscal_Abrir_Cupom_CFE(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6, const char* szArg7, const char* szArg8, const char* szArg9, const char* szArg10);
/** Another name of KORVA_QRT_ECF_Fiscal_Abrir_Cupom_CFE(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Abrir_Cupom_CFE */
int _KORVA_VQD_Fiscal_Abrir_Cupom_CFE(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6, const char* szArg7, const char* szArg8, const char* szArg9, const char* szArg10);
/** Another name of KORVA_QRT_ECF_Fiscal_Abrir_Cupom_CFE(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Abrir_Cupom_CFE */
int KORVAQRTECFFiscalAbrirCupomCFE(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6, const char* szArg7, const char* szArg8, const char* szArg9, const char* szArg10);

/** Sells an item with its detailed tax fields and gives back its number.
 *
 * @param[in] szCode Item code.
 * @param[in] szDescription Description.
 * @param[in] szTaxIndex Tax-rate index in the printer's table.
 * @param[in] szUnit Unit.
 * @param[in] szQuantity Quantity as digits; a number written as text.
 * @param[in] szQuantityDecimals Decimal places of the quantity; a number written as text.
 * @param[in] szUnitPrice Unit price as digits; a number written as text.
 * @param[in] szPriceDecimals Decimal places of the unit price; a number written as text.
 * @param[in] szArg9 Field 9 of the command.
 * @param[in] szArg10 Field 10 of the command.
 * @param[in] szArg11 Field 11 of the command.
 * @param[in] szArg12 Field 12 of the command.
 * @param[in] szArg13 Field 13 of the command.
 * @param[in] szArg14 Field 14 of the command.
 * @param[in] szArg15 Field 15 of the command.
 * @param[in] szArg16 Field 16 of the command.
 * @param[in] szArg17 Field 17 of the command.
 * @param[in] szArg18 Field 18 of the command.
 * @param[in] szArg19 Field 19 of the command.
 * @param[in] szArg20 Field 20 of the command.
 * @param[in] szArg21 Field 21 of the command.
 * @param[out] szItem Output: the item number; left as it was in this build.
 * @param[out] szOut23 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut24 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szItem: at least 4 bytes; szOut23: at least 9 bytes; szOut24: at least 14 bytes.
 */
int KORVA_QRT_ECF_Fiscal_Vender_Item_Detalhado(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21, char* szItem, char* szOut23, char* szOut24);
/** Another name of KORVA_QRT_ECF_Fiscal_Vender_Item_Detalhado(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Vender_Item_Detalhado */
int KORVA_VQD_Fiscal_Vender_Item_Detalhado(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21, char* szItem, char* szOut23, char* szOut24);
/** Another name of KORVA_QRT_ECF_Fiscal_Vender_Item_Detalhado(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Vender_Item_Detalhado */
int _KORVA_VQD_Fiscal_Vender_Item_Detalhado(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21, char* szItem, char* szOut23, char* szOut24);
/** Another name of KORVA_QRT_ECF_Fiscal_Vender_Item_Detalhado(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Vender_Item_Detalhado */
int KORVAQRTECFFiscalVenderItemDetal(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21, char* szItem, char* szOut23, char* szOut24);

/** Sells an item with its detailed tax fields; the form without outputs.
 *
 * @param[in] szCode Item code.
 * @param[in] szDescription Description.
 * @param[in] szTaxIndex Tax-rate index in the printer's table.
 * @param[in] szUnit Unit.
 * @param[in] szQuantity Quantity as digits; a number written as text.
 * @param[in] szQuantityDecimals Decimal places of the quantity; a number written as text.
 * @param[in] szUnitPrice Unit price as digits; a number written as text.
 * @param[in] szPriceDecimals Decimal places of the unit price; a number written as text.
 * @param[in] szArg9 Field 9 of the command.
 * @param[in] szArg10 Field 10 of the command.
 * @param[in] szArg11 Field 11 of the command.
 * @param[in] szArg12 Field 12 of the command.
 * @param[in] szArg13 Field 13 of the command.
 * @param[in] szArg14 Field 14 of the command.
 * @param[in] szArg15 Field 15 of the command.
 * @param[in] szArg16 Field 16 of the command.
 * @param[in] szArg17 Field 17 of the command.
 * @param[in] szArg18 Field 18 of the command.
 * @param[in] szArg19 Field 19 of the command.
 * @param[in] szArg20 Field 20 of the command.
 * @param[in] szArg21 Field 21 of the command.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Fiscal_Vender_Item_DetalhadoEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21);
/** Another name of KORVA_QRT_ECF_Fiscal_Vender_Item_DetalhadoEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Vender_Item_DetalhadoEX */
int KORVA_VQD_Fiscal_Vender_Item_DetalhadoEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21);
/** Another name of KORVA_QRT_ECF_Fiscal_Vender_Item_DetalhadoEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Vender_Item_DetalhadoEX */
int _KORVA_VQD_Fiscal_Vender_Item_DetalhadoEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21);
/** Another name of KORVA_QRT_ECF_Fiscal_Vender_Item_DetalhadoEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Fiscal_Vender_Item_DetalhadoEX */
int KORVAQRTECFFiscalVenderItemDetEX(const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit, const char* szQuantity, const char* szQuantityDecimals, const char* szUnitPrice, const char* szPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20, const char* szArg21);

/** @} */

/** @name The newer command set: non-fiscal documents
 */
/** @{ */

/** Opens a credit or debit voucher (CCD) for a payment and gives back its numbers.
 *
 * @param[in] szPaymentNumber Number of the payment in the ticket; a number written as text.
 * @param[in] szForm Payment form's index; a number written as text.
 * @param[in] szInstalments Number of instalments; a number written as text.
 * @param[in] szInstalment Instalment number; a number written as text.
 * @param[in] szConsumerId Consumer's CPF or CNPJ (may be empty).
 * @param[in] szConsumerName Consumer's name (may be empty).
 * @param[in] szConsumerAddress Consumer's address (may be empty).
 * @param[out] szDocument Output: the document number (COO); left as it was in this build.
 * @param[out] szOut9 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut10 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut11 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut12 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut13 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut14 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szDocument: at least 10 bytes; szOut9: at least 16 bytes; szOut10: at least 15 bytes; szOut11: at
 * least 21 bytes; szOut12: at least 3 bytes; szOut13: at least 3 bytes; szOut14: at least 3 bytes.
 */
int KORVA_QRT_ECF_NaoFiscal_Abrir_CCD(const char* szPaymentNumber, const char* szForm, const char* szInstalments, const char* szInstalment, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13, char* szOut14);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_CCD(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_CCD */
int KORVA_VQD_NaoFiscal_Abrir_CCD(const char* szPaymentNumber, const char* szForm, const char* szInstalments, const char* szInstalment, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13, char* szOut14);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_CCD(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_CCD */
int _KORVA_VQD_NaoFiscal_Abrir_CCD(const char* szPaymentNumber, const char* szForm, const char* szInstalments, const char* szInstalment, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13, char* szOut14);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_CCD(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_CCD */
int KORVAQRTECFNaoFiscalAbrirCCD(const char* szPaymentNumber, const char* szForm, const char* szInstalments, const char* szInstalment, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13, char* szOut14);

/** Opens a credit or debit voucher (CCD) for a payment; the form without outputs.
 *
 * @param[in] szPaymentNumber Number of the payment in the ticket; a number written as text.
 * @param[in] szForm Payment form's index; a number written as text.
 * @param[in] szInstalments Number of instalments; a number written as text.
 * @param[in] szInstalment Instalment number; a number written as text.
 * @param[in] szConsumerId Consumer's CPF or CNPJ (may be empty).
 * @param[in] szConsumerName Consumer's name (may be empty).
 * @param[in] szConsumerAddress Consumer's address (may be empty).
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_NaoFiscal_Abrir_CCDEX(const char* szPaymentNumber, const char* szForm, const char* szInstalments, const char* szInstalment, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_CCDEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_CCDEX */
int KORVA_VQD_NaoFiscal_Abrir_CCDEX(const char* szPaymentNumber, const char* szForm, const char* szInstalments, const char* szInstalment, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_CCDEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_CCDEX */
int _KORVA_VQD_NaoFiscal_Abrir_CCDEX(const char* szPaymentNumber, const char* szForm, const char* szInstalments, const char* szInstalment, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_CCDEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_CCDEX */
int KORVAQRTECFNaoFiscalAbrirCCDEX(const char* szPaymentNumber, const char* szForm, const char* szInstalments, const char* szInstalment, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);

/** Prints a text on the open non-fiscal document.
 *
 * @param[in] szText Text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_NaoFiscal_Imprimir_Linha(const char* szText);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Imprimir_Linha(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Imprimir_Linha */
int KORVA_VQD_NaoFiscal_Imprimir_Linha(const char* szText);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Imprimir_Linha(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Imprimir_Linha */
int _KORVA_VQD_NaoFiscal_Imprimir_Linha(const char* szText);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Imprimir_Linha(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Imprimir_Linha */
int KORVAQRTECFNaoFiscalImprimirLinh(const char* szText);

/** Closes the open credit or debit voucher or management report.
 *
 * @param[in] szSelector Selector of the command's variant; a number written as text.
 * @param[out] szDocument Output: the document number (COO); left as it was in this build.
 * @param[out] szOut3 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut4 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szDocument: at least 10 bytes; szOut3: at least 16 bytes; szOut4: at least 15 bytes.
 */
int KORVA_QRT_ECF_NaoFiscal_Fechar_CCD_RG(const char* szSelector, char* szDocument, char* szOut3, char* szOut4);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Fechar_CCD_RG(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Fechar_CCD_RG */
int KORVA_VQD_NaoFiscal_Fechar_CCD_RG(const char* szSelector, char* szDocument, char* szOut3, char* szOut4);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Fechar_CCD_RG(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Fechar_CCD_RG */
int _KORVA_VQD_NaoFiscal_Fechar_CCD_RG(const char* szSelector, char* szDocument, char* szOut3, char* szOut4);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Fechar_CCD_RG(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Fechar_CCD_RG */
int KORVAQRTECFNaoFiscalFecharCCDRG(const char* szSelector, char* szDocument, char* szOut3, char* szOut4);

/** Closes the open credit or debit voucher or management report; the form without outputs.
 *
 * @param[in] szSelector Selector of the command's variant; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_NaoFiscal_Fechar_CCD_RGEX(const char* szSelector);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Fechar_CCD_RGEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Fechar_CCD_RGEX */
int KORVA_VQD_NaoFiscal_Fechar_CCD_RGEX(const char* szSelector);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Fechar_CCD_RGEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Fechar_CCD_RGEX */
int _KORVA_VQD_NaoFiscal_Fechar_CCD_RGEX(const char* szSelector);

/** Opens a management report and gives back its numbers.
 *
 * @param[in] szReport Management report's index; a number written as text.
 * @param[out] szDocument Output: the document number (COO); left as it was in this build.
 * @param[out] szOut3 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut4 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut5 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szDocument: at least 10 bytes; szOut3: at least 16 bytes; szOut4: at least 15 bytes; szOut5: at
 * least 21 bytes.
 */
int KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_Gerencial(const char* szReport, char* szDocument, char* szOut3, char* szOut4, char* szOut5);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_Gerencial(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_Gerencial */
int KORVA_VQD_NaoFiscal_Abrir_Relatorio_Gerencial(const char* szReport, char* szDocument, char* szOut3, char* szOut4, char* szOut5);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_Gerencial(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_Gerencial */
int _KORVA_VQD_NaoFiscal_Abrir_Relatorio_Gerencial(const char* szReport, char* szDocument, char* szOut3, char* szOut4, char* szOut5);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_Gerencial(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_Gerencial */
int KORVAQRTECFNaoFiscalAbrirRG(const char* szReport, char* szDocument, char* szOut3, char* szOut4, char* szOut5);

/** Opens a management report; the form without outputs.
 *
 * @param[in] szReport Management report's index; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_GerencialEX(const char* szReport);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_GerencialEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_GerencialEX */
int KORVA_VQD_NaoFiscal_Abrir_Relatorio_GerencialEX(const char* szReport);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_GerencialEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_GerencialEX */
int _KORVA_VQD_NaoFiscal_Abrir_Relatorio_GerencialEX(const char* szReport);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_GerencialEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_Relatorio_GerencialEX */
int KORVAQRTECFNaoFiscalAbrirRGEX(const char* szReport);

/** Cancels a credit or debit voucher and gives back the cancelling document's numbers.
 *
 * @param[in] szNumber Number; a number written as text.
 * @param[in] szConsumerId Consumer's CPF or CNPJ (may be empty).
 * @param[in] szConsumerName Consumer's name (may be empty).
 * @param[in] szConsumerAddress Consumer's address (may be empty).
 * @param[out] szDocument Output: the document number (COO); left as it was in this build.
 * @param[out] szOut6 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut7 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut8 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut9 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut10 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szDocument: at least 10 bytes; szOut6: at least 16 bytes; szOut7: at least 15 bytes; szOut8: at
 * least 21 bytes; szOut9: at least 3 bytes; szOut10: at least 3 bytes.
 */
int KORVA_QRT_ECF_NaoFiscal_Cancelar_CCD(const char* szNumber, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut6, char* szOut7, char* szOut8, char* szOut9, char* szOut10);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Cancelar_CCD(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Cancelar_CCD */
int KORVA_VQD_NaoFiscal_Cancelar_CCD(const char* szNumber, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut6, char* szOut7, char* szOut8, char* szOut9, char* szOut10);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Cancelar_CCD(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Cancelar_CCD */
int _KORVA_VQD_NaoFiscal_Cancelar_CCD(const char* szNumber, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut6, char* szOut7, char* szOut8, char* szOut9, char* szOut10);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Cancelar_CCD(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Cancelar_CCD */
int KORVAQRTECFNaoFiscalCancelarCCD(const char* szNumber, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut6, char* szOut7, char* szOut8, char* szOut9, char* szOut10);

/** Cancels a credit or debit voucher; the form without outputs.
 *
 * @param[in] szNumber Number; a number written as text.
 * @param[in] szConsumerId Consumer's CPF or CNPJ (may be empty).
 * @param[in] szConsumerName Consumer's name (may be empty).
 * @param[in] szConsumerAddress Consumer's address (may be empty).
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_NaoFiscal_Cancelar_CCDEX(const char* szNumber, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Cancelar_CCDEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Cancelar_CCDEX */
int KORVA_VQD_NaoFiscal_Cancelar_CCDEX(const char* szNumber, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Cancelar_CCDEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Cancelar_CCDEX */
int _KORVA_VQD_NaoFiscal_Cancelar_CCDEX(const char* szNumber, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Cancelar_CCDEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Cancelar_CCDEX */
int KORVAQRTECFNaoFiscalCancelaCCDEX(const char* szNumber, const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);

/** Prints another copy of the credit or debit voucher.
 *
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_NaoFiscal_Nova_Via_CCD(void);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Nova_Via_CCD(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Nova_Via_CCD */
int KORVA_VQD_NaoFiscal_Nova_Via_CCD(void);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Nova_Via_CCD(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Nova_Via_CCD */
int _KORVA_VQD_NaoFiscal_Nova_Via_CCD(void);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Nova_Via_CCD(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Nova_Via_CCD */
int KORVAQRTECFNaoFiscalNovaViaCCD(void);

/** Reprints the credit or debit voucher.
 *
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_NaoFiscal_Reimprimir_CCD(void);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Reimprimir_CCD(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Reimprimir_CCD */
int KORVA_VQD_NaoFiscal_Reimprimir_CCD(void);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Reimprimir_CCD(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Reimprimir_CCD */
int _KORVA_VQD_NaoFiscal_Reimprimir_CCD(void);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Reimprimir_CCD(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Reimprimir_CCD */
int KORVAQRTECFNaoFiscalReimprimiCCD(void);

/** Opens a non-fiscal voucher, optionally with the consumer's data, and gives back its numbers.
 *
 * @param[in] szConsumerId Consumer's CPF or CNPJ (may be empty).
 * @param[in] szConsumerName Consumer's name (may be empty).
 * @param[in] szConsumerAddress Consumer's address (may be empty).
 * @param[out] szDocument Output: the document number (COO); left as it was in this build.
 * @param[out] szOut5 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut6 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut7 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szDocument: at least 10 bytes; szOut5: at least 16 bytes; szOut6: at least 15 bytes; szOut7: at
 * least 21 bytes.
 */
int KORVA_QRT_ECF_NaoFiscal_Abrir_Comprovante(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_Comprovante(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_Comprovante */
int KORVA_VQD_NaoFiscal_Abrir_Comprovante(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_Comprovante(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_Comprovante */
int _KORVA_VQD_NaoFiscal_Abrir_Comprovante(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_Comprovante(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_Comprovante */
int KORVAQRTECFNaoFiscalAbrirComprov(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress, char* szDocument, char* szOut5, char* szOut6, char* szOut7);

/** Opens a non-fiscal voucher, optionally with the consumer's data; the form without outputs.
 *
 * @param[in] szConsumerId Consumer's CPF or CNPJ (may be empty).
 * @param[in] szConsumerName Consumer's name (may be empty).
 * @param[in] szConsumerAddress Consumer's address (may be empty).
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_NaoFiscal_Abrir_ComprovanteEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_ComprovanteEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_ComprovanteEX */
int KORVA_VQD_NaoFiscal_Abrir_ComprovanteEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_ComprovanteEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_ComprovanteEX */
int _KORVA_VQD_NaoFiscal_Abrir_ComprovanteEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Abrir_ComprovanteEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Abrir_ComprovanteEX */
int KORVAQRTECFNaoFiscalAbrirComprEX(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);

/** Registers a value on a non-fiscal totaliser of the open voucher.
 *
 * @param[in] szTotaliser Non-fiscal totaliser's index; a number written as text.
 * @param[in] szAmount Amount as digits; a number written as text.
 * @param[out] szItem Output: the item number; left as it was in this build.
 * @param[out] szOut4 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szItem: at least 4 bytes; szOut4: at least 14 bytes.
 */
int KORVA_QRT_ECF_NaoFiscal_Vender_Item(const char* szTotaliser, const char* szAmount, char* szItem, char* szOut4);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Vender_Item(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Vender_Item */
int KORVA_VQD_NaoFiscal_Vender_Item(const char* szTotaliser, const char* szAmount, char* szItem, char* szOut4);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Vender_Item(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Vender_Item */
int _KORVA_VQD_NaoFiscal_Vender_Item(const char* szTotaliser, const char* szAmount, char* szItem, char* szOut4);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Vender_Item(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Vender_Item */
int KORVAQRTECFNaoFiscalVenderItem(const char* szTotaliser, const char* szAmount, char* szItem, char* szOut4);

/** Registers a value on a non-fiscal totaliser of the open voucher; the form without outputs.
 *
 * @param[in] szTotaliser Non-fiscal totaliser's index; a number written as text.
 * @param[in] szAmount Amount as digits; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_NaoFiscal_Vender_ItemEX(const char* szTotaliser, const char* szAmount);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Vender_ItemEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Vender_ItemEX */
int KORVA_VQD_NaoFiscal_Vender_ItemEX(const char* szTotaliser, const char* szAmount);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Vender_ItemEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Vender_ItemEX */
int _KORVA_VQD_NaoFiscal_Vender_ItemEX(const char* szTotaliser, const char* szAmount);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Vender_ItemEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Vender_ItemEX */
int KORVAQRTECFNaoFiscalVenderItemEX(const char* szTotaliser, const char* szAmount);

/** Closes the non-fiscal voucher with a message and gives back its numbers and payments.
 *
 * @param[in] szSelector Selector of the command's variant; a number written as text.
 * @param[in] szMessage Message text.
 * @param[out] szDocument Output: the document number (COO); left as it was in this build.
 * @param[out] szOut4 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut5 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szPayments Output: the payments list; left as it was in this build.
 * @param[out] szList7 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szList8 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szList9 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szDocument: at least 10 bytes; szOut4: at least 16 bytes; szOut5: at least 15 bytes; szPayments:
 * at least 41 bytes; szList7: at least 41 bytes; szList8: at least 261 bytes; szList9: at least 41
 * bytes.
 */
int KORVA_QRT_ECF_NaoFiscal_Fechar_Comprovante(const char* szSelector, const char* szMessage, char* szDocument, char* szOut4, char* szOut5, char* szPayments, char* szList7, char* szList8, char* szList9);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Fechar_Comprovante(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Fechar_Comprovante */
int KORVA_VQD_NaoFiscal_Fechar_Comprovante(const char* szSelector, const char* szMessage, char* szDocument, char* szOut4, char* szOut5, char* szPayments, char* szList7, char* szList8, char* szList9);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Fechar_Comprovante(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Fechar_Comprovante */
int _KORVA_VQD_NaoFiscal_Fechar_Comprovante(const char* szSelector, const char* szMessage, char* szDocument, char* szOut4, char* szOut5, char* szPayments, char* szList7, char* szList8, char* szList9);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Fechar_Comprovante(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Fechar_Comprovante */
int KORVAQRTECFNaoFiscalFecharCompro(const char* szSelector, const char* szMessage, char* szDocument, char* szOut4, char* szOut5, char* szPayments, char* szList7, char* szList8, char* szList9);

/** Closes the non-fiscal voucher with a message; the form without outputs.
 *
 * @param[in] szSelector Selector of the command's variant; a number written as text.
 * @param[in] szMessage Message text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_NaoFiscal_Fechar_ComprovanteEX(const char* szSelector, const char* szMessage);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Fechar_ComprovanteEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Fechar_ComprovanteEX */
int KORVA_VQD_NaoFiscal_Fechar_ComprovanteEX(const char* szSelector, const char* szMessage);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Fechar_ComprovanteEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Fechar_ComprovanteEX */
int _KORVA_VQD_NaoFiscal_Fechar_ComprovanteEX(const char* szSelector, const char* szMessage);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Fechar_ComprovanteEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Fechar_ComprovanteEX */
int KORVAQRTECFNaoFiscalFecharCompEX(const char* szSelector, const char* szMessage);

/** Moves a payment from one payment form to another and gives back the document's numbers.
 *
 * @param[in] szFormFrom Payment form's index cancelled; a number written as text.
 * @param[in] szFormTo Payment form's index that replaces it; a number written as text.
 * @param[in] szAmount Amount as digits; a number written as text.
 * @param[in] szNumber Number; a number written as text.
 * @param[in] szText Text.
 * @param[out] szDocument Output: the document number (COO); left as it was in this build.
 * @param[out] szOut7 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut8 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut9 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut10 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut11 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut12 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut13 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szDocument: at least 10 bytes; szOut7: at least 16 bytes; szOut8: at least 15 bytes; szOut9: at
 * least 21 bytes; szOut10: at least 41 bytes; szOut11: at least 41 bytes; szOut12: at least 261
 * bytes; szOut13: at least 41 bytes.
 */
int KORVA_QRT_ECF_NaoFiscal_Cancelar_Pagamento(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText, char* szDocument, char* szOut7, char* szOut8, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Cancelar_Pagamento(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Cancelar_Pagamento */
int KORVA_VQD_NaoFiscal_Cancelar_Pagamento(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText, char* szDocument, char* szOut7, char* szOut8, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Cancelar_Pagamento(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Cancelar_Pagamento */
int _KORVA_VQD_NaoFiscal_Cancelar_Pagamento(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText, char* szDocument, char* szOut7, char* szOut8, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Cancelar_Pagamento(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Cancelar_Pagamento */
int KORVAQRTECFNaoFiscalCancelarPag(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText, char* szDocument, char* szOut7, char* szOut8, char* szOut9, char* szOut10, char* szOut11, char* szOut12, char* szOut13);

/** Moves a payment from one payment form to another; the form without outputs.
 *
 * @param[in] szFormFrom Payment form's index cancelled; a number written as text.
 * @param[in] szFormTo Payment form's index that replaces it; a number written as text.
 * @param[in] szAmount Amount as digits; a number written as text.
 * @param[in] szNumber Number; a number written as text.
 * @param[in] szText Text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_NaoFiscal_Cancelar_PagamentoEX(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Cancelar_PagamentoEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Cancelar_PagamentoEX */
int KORVA_VQD_NaoFiscal_Cancelar_PagamentoEX(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Cancelar_PagamentoEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Cancelar_PagamentoEX */
int _KORVA_VQD_NaoFiscal_Cancelar_PagamentoEX(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Cancelar_PagamentoEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Cancelar_PagamentoEX */
int KORVAQRTECFNaoFiscalCancelarPaEX(const char* szFormFrom, const char* szFormTo, const char* szAmount, const char* szNumber, const char* szText);

/** Prints a withdrawal (sangria) or change-float (fundo de troco) voucher.
 *
 * @param[in] szKind Kind of the request; a number written as text.
 * @param[in] szAmount Amount as digits; a number written as text.
 * @param[in] szText Text.
 * @param[out] szDocument Output: the document number (COO); left as it was in this build.
 * @param[out] szOut5 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut6 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut7 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szDocument: at least 10 bytes; szOut5: at least 16 bytes; szOut6: at least 15 bytes; szOut7: at
 * least 21 bytes.
 */
int KORVA_QRT_ECF_NaoFiscal_Sangria_Fundo_Troco(const char* szKind, const char* szAmount, const char* szText, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Sangria_Fundo_Troco(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Sangria_Fundo_Troco */
int KORVA_VQD_NaoFiscal_Sangria_Fundo_Troco(const char* szKind, const char* szAmount, const char* szText, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Sangria_Fundo_Troco(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Sangria_Fundo_Troco */
int _KORVA_VQD_NaoFiscal_Sangria_Fundo_Troco(const char* szKind, const char* szAmount, const char* szText, char* szDocument, char* szOut5, char* szOut6, char* szOut7);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Sangria_Fundo_Troco(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Sangria_Fundo_Troco */
int KORVAQRTECFNaoFiscalSangriaFundo(const char* szKind, const char* szAmount, const char* szText, char* szDocument, char* szOut5, char* szOut6, char* szOut7);

/** Prints a withdrawal (sangria) or change-float (fundo de troco) voucher; the form without
 * outputs.
 *
 * @param[in] szKind Kind of the request; a number written as text.
 * @param[in] szAmount Amount as digits; a number written as text.
 * @param[in] szText Text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_NaoFiscal_Sangria_Fundo_TrocoEX(const char* szKind, const char* szAmount, const char* szText);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Sangria_Fundo_TrocoEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Sangria_Fundo_TrocoEX */
int KORVA_VQD_NaoFiscal_Sangria_Fundo_TrocoEX(const char* szKind, const char* szAmount, const char* szText);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Sangria_Fundo_TrocoEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Sangria_Fundo_TrocoEX */
int _KORVA_VQD_NaoFiscal_Sangria_Fundo_TrocoEX(const char* szKind, const char* szAmount, const char* szText);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Sangria_Fundo_TrocoEX(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Sangria_Fundo_TrocoEX */
int KORVAQRTECFNaoFiscalSangriaFunEX(const char* szKind, const char* szAmount, const char* szText);

/** Prints a QR code on the open non-fiscal document.
 *
 * @param[in] szParam1 First parameter of the QR code.
 * @param[in] szParam2 Second parameter of the QR code.
 * @param[in] szParam3 Third parameter of the QR code.
 * @param[in] szData The data the QR code encodes.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_NaoFiscal_Imprime_QRCode(const char* szParam1, const char* szParam2, const char* szParam3, const char* szData);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Imprime_QRCode(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Imprime_QRCode */
int KORVA_VQD_NaoFiscal_Imprime_QRCode(const char* szParam1, const char* szParam2, const char* szParam3, const char* szData);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Imprime_QRCode(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Imprime_QRCode */
int _KORVA_VQD_NaoFiscal_Imprime_QRCode(const char* szParam1, const char* szParam2, const char* szParam3, const char* szData);
/** Another name of KORVA_QRT_ECF_NaoFiscal_Imprime_QRCode(), the same function.
 * @copydetails KORVA_QRT_ECF_NaoFiscal_Imprime_QRCode */
int KORVAQRTECFNaoFiscalImpriQRCode(const char* szParam1, const char* szParam2, const char* szParam3, const char* szData);

/** @} */

/** @name The newer command set: printer
 */
/** @{ */

/** Cuts the paper.
 *
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Impressora_Cortar_Papel(void);
/** Another name of KORVA_QRT_ECF_Impressora_Cortar_Papel(), the same function.
 * @copydetails KORVA_QRT_ECF_Impressora_Cortar_Papel */
int KORVA_VQD_Impressora_Cortar_Papel(void);
/** Another name of KORVA_QRT_ECF_Impressora_Cortar_Papel(), the same function.
 * @copydetails KORVA_QRT_ECF_Impressora_Cortar_Papel */
int _KORVA_VQD_Impressora_Cortar_Papel(void);
/** Another name of KORVA_QRT_ECF_Impressora_Cortar_Papel(), the same function.
 * @copydetails KORVA_QRT_ECF_Impressora_Cortar_Papel */
int KORVAQRTECFImpressoraCortarPapel(void);

/** Opens the cash drawer.
 *
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Impressora_Abrir_Gaveta(void);
/** Another name of KORVA_QRT_ECF_Impressora_Abrir_Gaveta(), the same function.
 * @copydetails KORVA_QRT_ECF_Impressora_Abrir_Gaveta */
int KORVA_VQD_Impressora_Abrir_Gaveta(void);
/** Another name of KORVA_QRT_ECF_Impressora_Abrir_Gaveta(), the same function.
 * @copydetails KORVA_QRT_ECF_Impressora_Abrir_Gaveta */
int _KORVA_VQD_Impressora_Abrir_Gaveta(void);
/** Another name of KORVA_QRT_ECF_Impressora_Abrir_Gaveta(), the same function.
 * @copydetails KORVA_QRT_ECF_Impressora_Abrir_Gaveta */
int KORVAQRTECFImpressoraAbrirGaveta(void);

/** Interrupts a reading being printed.
 *
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Impressora_Interrompe_Leitura(void);
/** Another name of KORVA_QRT_ECF_Impressora_Interrompe_Leitura(), the same function.
 * @copydetails KORVA_QRT_ECF_Impressora_Interrompe_Leitura */
int KORVA_VQD_Impressora_Interrompe_Leitura(void);
/** Another name of KORVA_QRT_ECF_Impressora_Interrompe_Leitura(), the same function.
 * @copydetails KORVA_QRT_ECF_Impressora_Interrompe_Leitura */
int _KORVA_VQD_Impressora_Interrompe_Leitura(void);
/** Another name of KORVA_QRT_ECF_Impressora_Interrompe_Leitura(), the same function.
 * @copydetails KORVA_QRT_ECF_Impressora_Interrompe_Leitura */
int KORVAQRTECFImpressoraInterrompeL(void);

/** @} */

/** @name The newer command set: fiscal reports
 */
/** @{ */

/** Runs the X reading.
 *
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_RelatorioFiscal_LeituraX(void);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_LeituraX(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_LeituraX */
int KORVA_VQD_RelatorioFiscal_LeituraX(void);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_LeituraX(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_LeituraX */
int _KORVA_VQD_RelatorioFiscal_LeituraX(void);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_LeituraX(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_LeituraX */
int KORVAQRTECFRelatorioFiscalLX(void);

/** Runs the X reading; the form without outputs.
 *
 * @param[in] szMode Mode of the reading; a number written as text.
 * @param[out] szReading Output: the reading's text; left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szReading: at least 1048576 bytes.
 */
int KORVA_QRT_ECF_RelatorioFiscal_LeituraXEX(const char* szMode, char* szReading);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_LeituraXEX(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_LeituraXEX */
int KORVA_VQD_RelatorioFiscal_LeituraXEX(const char* szMode, char* szReading);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_LeituraXEX(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_LeituraXEX */
int _KORVA_VQD_RelatorioFiscal_LeituraXEX(const char* szMode, char* szReading);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_LeituraXEX(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_LeituraXEX */
int KORVAQRTECFRelatorioFiscalLXEX(const char* szMode, char* szReading);

/** Runs the Z reduction.
 *
 * @param[in] szDate Date, DDMMYYYY.
 * @param[in] szTime Time, HHMMSS.
 * @param[in] szSelector Selector of the command's variant; a number written as text.
 * @param[out] szOut4 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szOut4: at least 9 bytes.
 */
int KORVA_QRT_ECF_RelatorioFiscal_RZ(const char* szDate, const char* szTime, const char* szSelector, char* szOut4);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_RZ(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_RZ */
int KORVA_VQD_RelatorioFiscal_RZ(const char* szDate, const char* szTime, const char* szSelector, char* szOut4);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_RZ(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_RZ */
int _KORVA_VQD_RelatorioFiscal_RZ(const char* szDate, const char* szTime, const char* szSelector, char* szOut4);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_RZ(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_RZ */
int KORVAQRTECFRelatorioFiscalRZ(const char* szDate, const char* szTime, const char* szSelector, char* szOut4);

/** Runs the Z reduction; the form without outputs.
 *
 * @param[in] szDate Date, DDMMYYYY.
 * @param[in] szTime Time, HHMMSS.
 * @param[in] szSelector Selector of the command's variant; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_RelatorioFiscal_RZEX(const char* szDate, const char* szTime, const char* szSelector);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_RZEX(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_RZEX */
int KORVA_VQD_RelatorioFiscal_RZEX(const char* szDate, const char* szTime, const char* szSelector);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_RZEX(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_RZEX */
int _KORVA_VQD_RelatorioFiscal_RZEX(const char* szDate, const char* szTime, const char* szSelector);

/** Runs the fiscal-memory reading, printed or returned.
 *
 * @param[in] szMode Mode of the reading; a number written as text.
 * @param[in] szSelector2 Second selector of the command's variant; a number written as text.
 * @param[in] szSelector3 Third selector of the command's variant; a number written as text.
 * @param[in] szStart Start of the range.
 * @param[in] szEnd End of the range.
 * @param[out] szReading Output: the reading's text; left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szReading: at least 1048576 bytes.
 */
int KORVA_QRT_ECF_RelatorioFiscal_Leitura_MF(const char* szMode, const char* szSelector2, const char* szSelector3, const char* szStart, const char* szEnd, char* szReading);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_Leitura_MF(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_Leitura_MF */
int KORVA_VQD_RelatorioFiscal_Leitura_MF(const char* szMode, const char* szSelector2, const char* szSelector3, const char* szStart, const char* szEnd, char* szReading);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_Leitura_MF(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_Leitura_MF */
int _KORVA_VQD_RelatorioFiscal_Leitura_MF(const char* szMode, const char* szSelector2, const char* szSelector3, const char* szStart, const char* szEnd, char* szReading);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_Leitura_MF(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_Leitura_MF */
int KORVAQRTECFRelatorioFiscalLMF(const char* szMode, const char* szSelector2, const char* szSelector3, const char* szStart, const char* szEnd, char* szReading);

/** Runs the fiscal-memory reading, printed or returned; the form without outputs.
 *
 * @param[in] szSelector2 Second selector of the command's variant; a number written as text.
 * @param[in] szSelector3 Third selector of the command's variant; a number written as text.
 * @param[in] szStart Start of the range.
 * @param[in] szEnd End of the range.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_RelatorioFiscal_Leitura_MFEX(const char* szSelector2, const char* szSelector3, const char* szStart, const char* szEnd);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_Leitura_MFEX(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_Leitura_MFEX */
int KORVA_VQD_RelatorioFiscal_Leitura_MFEX(const char* szSelector2, const char* szSelector3, const char* szStart, const char* szEnd);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_Leitura_MFEX(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_Leitura_MFEX */
int _KORVA_VQD_RelatorioFiscal_Leitura_MFEX(const char* szSelector2, const char* szSelector3, const char* szStart, const char* szEnd);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_Leitura_MFEX(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_Leitura_MFEX */
int KORVAQRTECFRelatorioFiscalLMFEX(const char* szSelector2, const char* szSelector3, const char* szStart, const char* szEnd);

/** Prints the RTD of a Z reduction.
 *
 * @param[in] szText Text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_RelatorioFiscal_Imprime_RTD_RZ(const char* szText);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_Imprime_RTD_RZ(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_Imprime_RTD_RZ */
int KORVA_VQD_RelatorioFiscal_Imprime_RTD_RZ(const char* szText);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_Imprime_RTD_RZ(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_Imprime_RTD_RZ */
int _KORVA_VQD_RelatorioFiscal_Imprime_RTD_RZ(const char* szText);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_Imprime_RTD_RZ(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_Imprime_RTD_RZ */
int KORVAQRTECFRelatorioFiscalRTDRZ(const char* szText);

/** Reprints documents from the detail-tape memory.
 *
 * @param[in] szSelector Selector of the command's variant; a number written as text.
 * @param[in] szFirst First value.
 * @param[in] szSecond Second value.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_RelatorioFiscal_Reimprimir_MFD(const char* szSelector, const char* szFirst, const char* szSecond);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_Reimprimir_MFD(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_Reimprimir_MFD */
int KORVA_VQD_RelatorioFiscal_Reimprimir_MFD(const char* szSelector, const char* szFirst, const char* szSecond);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_Reimprimir_MFD(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_Reimprimir_MFD */
int _KORVA_VQD_RelatorioFiscal_Reimprimir_MFD(const char* szSelector, const char* szFirst, const char* szSecond);
/** Another name of KORVA_QRT_ECF_RelatorioFiscal_Reimprimir_MFD(), the same function.
 * @copydetails KORVA_QRT_ECF_RelatorioFiscal_Reimprimir_MFD */
int KORVAQRTECFRelatorioFiscalReiMFD(const char* szSelector, const char* szFirst, const char* szSecond);

/** @} */

/** @name The newer command set: configuration
 */
/** @{ */

/** Sets the application message printed on the documents.
 *
 * @param[in] szMessage Message text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Mensagem_Aplicacao(const char* szMessage);
/** Another name of KORVA_QRT_ECF_Config_Mensagem_Aplicacao(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Mensagem_Aplicacao */
int KORVA_VQD_Config_Mensagem_Aplicacao(const char* szMessage);
/** Another name of KORVA_QRT_ECF_Config_Mensagem_Aplicacao(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Mensagem_Aplicacao */
int _KORVA_VQD_Config_Mensagem_Aplicacao(const char* szMessage);
/** Another name of KORVA_QRT_ECF_Config_Mensagem_Aplicacao(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Mensagem_Aplicacao */
int KORVAQRTECFConfigMensagemAplicac(const char* szMessage);

/** Switches daylight saving time on or off.
 *
 * @param[in] szSwitch 1 on, 0 off; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Horario_Verao(const char* szSwitch);
/** Another name of KORVA_QRT_ECF_Config_Horario_Verao(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Horario_Verao */
int KORVA_VQD_Config_Horario_Verao(const char* szSwitch);
/** Another name of KORVA_QRT_ECF_Config_Horario_Verao(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Horario_Verao */
int _KORVA_VQD_Config_Horario_Verao(const char* szSwitch);
/** Another name of KORVA_QRT_ECF_Config_Horario_Verao(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Horario_Verao */
int KORVAQRTECFConfigHorarioVerao(const char* szSwitch);

/** Programs a tax rate.
 *
 * @param[in] szIndex Index in the printer's table; a number written as text.
 * @param[in] szKind Kind of the request.
 * @param[in] szRate Rate in hundredths of a percent; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Aliquota(const char* szIndex, const char* szKind, const char* szRate);
/** Another name of KORVA_QRT_ECF_Config_Aliquota(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Aliquota */
int KORVA_VQD_Config_Aliquota(const char* szIndex, const char* szKind, const char* szRate);
/** Another name of KORVA_QRT_ECF_Config_Aliquota(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Aliquota */
int _KORVA_VQD_Config_Aliquota(const char* szIndex, const char* szKind, const char* szRate);
/** Another name of KORVA_QRT_ECF_Config_Aliquota(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Aliquota */
int KORVAQRTECFConfigAliquota(const char* szIndex, const char* szKind, const char* szRate);

/** Enables a finalizer (FIN) of the printer.
 *
 * @param[in] szValue1 Field 1 of the command; a number written as text.
 * @param[in] szValue2 Field 2 of the command; a number written as text.
 * @param[in] szValue3 Field 3 of the command; a number written as text.
 * @param[in] szValue4 Field 4 of the command; a number written as text.
 * @param[in] szValue5 Field 5 of the command; a number written as text.
 * @param[in] szValue6 Field 6 of the command; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_HabilitarFIN(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
/** Another name of KORVA_QRT_ECF_Config_HabilitarFIN(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_HabilitarFIN */
int KORVA_VQD_Config_HabilitarFIN(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
/** Another name of KORVA_QRT_ECF_Config_HabilitarFIN(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_HabilitarFIN */
int _KORVA_VQD_Config_HabilitarFIN(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
/** Another name of KORVA_QRT_ECF_Config_HabilitarFIN(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_HabilitarFIN */
int KORVAQRTECFConfigHabilitarFIN(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);

/** Disables a finalizer (FIN) of the printer.
 *
 * @param[in] szValue1 Field 1 of the command; a number written as text.
 * @param[in] szValue2 Field 2 of the command; a number written as text.
 * @param[in] szValue3 Field 3 of the command; a number written as text.
 * @param[in] szValue4 Field 4 of the command; a number written as text.
 * @param[in] szValue5 Field 5 of the command; a number written as text.
 * @param[in] szValue6 Field 6 of the command; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_DesabilitarFIN(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
/** Another name of KORVA_QRT_ECF_Config_DesabilitarFIN(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_DesabilitarFIN */
int KORVA_VQD_Config_DesabilitarFIN(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
/** Another name of KORVA_QRT_ECF_Config_DesabilitarFIN(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_DesabilitarFIN */
int _KORVA_VQD_Config_DesabilitarFIN(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);
/** Another name of KORVA_QRT_ECF_Config_DesabilitarFIN(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_DesabilitarFIN */
int KORVAQRTECFConfigDesabilitarFIN(const char* szValue1, const char* szValue2, const char* szValue3, const char* szValue4, const char* szValue5, const char* szValue6);

/** Programs a payment form.
 *
 * @param[in] szIndex Index in the printer's table; a number written as text.
 * @param[in] szName Name.
 * @param[in] szSwitch 1 on, 0 off; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Forma_Pagamento(const char* szIndex, const char* szName, const char* szSwitch);
/** Another name of KORVA_QRT_ECF_Config_Forma_Pagamento(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Forma_Pagamento */
int KORVA_VQD_Config_Forma_Pagamento(const char* szIndex, const char* szName, const char* szSwitch);
/** Another name of KORVA_QRT_ECF_Config_Forma_Pagamento(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Forma_Pagamento */
int _KORVA_VQD_Config_Forma_Pagamento(const char* szIndex, const char* szName, const char* szSwitch);
/** Another name of KORVA_QRT_ECF_Config_Forma_Pagamento(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Forma_Pagamento */
int KORVAQRTECFConfigFormaPagamento(const char* szIndex, const char* szName, const char* szSwitch);

/** Programs a payment form; the same as KORVA_QRT_ECF_Config_Forma_Pagamento().
 *
 * @param[in] szIndex Index in the printer's table; a number written as text.
 * @param[in] szName Name.
 * @param[in] szSwitch 1 on, 0 off; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Forma_Pagamento2(const char* szIndex, const char* szName, const char* szSwitch);
/** Another name of KORVA_QRT_ECF_Config_Forma_Pagamento2(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Forma_Pagamento2 */
int KORVA_VQD_Config_Forma_Pagamento2(const char* szIndex, const char* szName, const char* szSwitch);
/** Another name of KORVA_QRT_ECF_Config_Forma_Pagamento2(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Forma_Pagamento2 */
int _KORVA_VQD_Config_Forma_Pagamento2(const char* szIndex, const char* szName, const char* szSwitch);
/** Another name of KORVA_QRT_ECF_Config_Forma_Pagamento2(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Forma_Pagamento2 */
int KORVAQRTECFConfigFormaPagamento2(const char* szIndex, const char* szName, const char* szSwitch);

/** Programs a non-fiscal totaliser.
 *
 * @param[in] szIndex Index in the printer's table; a number written as text.
 * @param[in] szName Name.
 * @param[in] szKind Kind of the request.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Totalizador_NaoFiscal(const char* szIndex, const char* szName, const char* szKind);
/** Another name of KORVA_QRT_ECF_Config_Totalizador_NaoFiscal(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Totalizador_NaoFiscal */
int KORVA_VQD_Config_Totalizador_NaoFiscal(const char* szIndex, const char* szName, const char* szKind);
/** Another name of KORVA_QRT_ECF_Config_Totalizador_NaoFiscal(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Totalizador_NaoFiscal */
int _KORVA_VQD_Config_Totalizador_NaoFiscal(const char* szIndex, const char* szName, const char* szKind);
/** Another name of KORVA_QRT_ECF_Config_Totalizador_NaoFiscal(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Totalizador_NaoFiscal */
int KORVAQRTECFConfigTotalizadorNF(const char* szIndex, const char* szName, const char* szKind);

/** Programs a management report.
 *
 * @param[in] szIndex Index in the printer's table; a number written as text.
 * @param[in] szName Name.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Relatorio_Gerencial(const char* szIndex, const char* szName);
/** Another name of KORVA_QRT_ECF_Config_Relatorio_Gerencial(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Relatorio_Gerencial */
int KORVA_VQD_Config_Relatorio_Gerencial(const char* szIndex, const char* szName);
/** Another name of KORVA_QRT_ECF_Config_Relatorio_Gerencial(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Relatorio_Gerencial */
int _KORVA_VQD_Config_Relatorio_Gerencial(const char* szIndex, const char* szName);
/** Another name of KORVA_QRT_ECF_Config_Relatorio_Gerencial(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Relatorio_Gerencial */
int KORVAQRTECFConfigRGerencial(const char* szIndex, const char* szName);

/** Loads the tax authority's public key.
 *
 * @param[in] szFirst First value.
 * @param[in] szSecond Second value.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Chave_Publica_Fisco(const char* szFirst, const char* szSecond);
/** Another name of KORVA_QRT_ECF_Config_Chave_Publica_Fisco(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Chave_Publica_Fisco */
int KORVA_VQD_Config_Chave_Publica_Fisco(const char* szFirst, const char* szSecond);
/** Another name of KORVA_QRT_ECF_Config_Chave_Publica_Fisco(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Chave_Publica_Fisco */
int _KORVA_VQD_Config_Chave_Publica_Fisco(const char* szFirst, const char* szSecond);
/** Another name of KORVA_QRT_ECF_Config_Chave_Publica_Fisco(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Chave_Publica_Fisco */
int KORVAQRTECFConfigChavePublica(const char* szFirst, const char* szSecond);

/** Sets the address of the electronic transmission.
 *
 * @param[in] szAddress Address.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Endereco_Transmissao_Eletronica(const char* szAddress);
/** Another name of KORVA_QRT_ECF_Config_Endereco_Transmissao_Eletronica(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Endereco_Transmissao_Eletronica */
int KORVA_VQD_Config_Endereco_Transmissao_Eletronica(const char* szAddress);
/** Another name of KORVA_QRT_ECF_Config_Endereco_Transmissao_Eletronica(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Endereco_Transmissao_Eletronica */
int _KORVA_VQD_Config_Endereco_Transmissao_Eletronica(const char* szAddress);
/** Another name of KORVA_QRT_ECF_Config_Endereco_Transmissao_Eletronica(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Endereco_Transmissao_Eletronica */
int KORVAQRTECFConfigEndTransEletr(const char* szAddress);

/** Sets the shop's number.
 *
 * @param[in] szShop Shop number.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Loja(const char* szShop);
/** Another name of KORVA_QRT_ECF_Config_Loja(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Loja */
int KORVA_VQD_Config_Loja(const char* szShop);
/** Another name of KORVA_QRT_ECF_Config_Loja(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Loja */
int _KORVA_VQD_Config_Loja(const char* szShop);
/** Another name of KORVA_QRT_ECF_Config_Loja(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Loja */
int KORVAQRTECFConfigLoja(const char* szShop);

/** Sets the printer's number in the shop.
 *
 * @param[in] szNumber Number.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Numero_ECF(const char* szNumber);
/** Another name of KORVA_QRT_ECF_Config_Numero_ECF(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Numero_ECF */
int KORVA_VQD_Config_Numero_ECF(const char* szNumber);
/** Another name of KORVA_QRT_ECF_Config_Numero_ECF(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Numero_ECF */
int _KORVA_VQD_Config_Numero_ECF(const char* szNumber);
/** Another name of KORVA_QRT_ECF_Config_Numero_ECF(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Numero_ECF */
int KORVAQRTECFConfigNumeroECF(const char* szNumber);

/** Sets the user's information lines.
 *
 * @param[in] szFirst First value.
 * @param[in] szSecond Second value.
 * @param[in] szThird Third value.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Informacoes_Usuario(const char* szFirst, const char* szSecond, const char* szThird);
/** Another name of KORVA_QRT_ECF_Config_Informacoes_Usuario(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Informacoes_Usuario */
int KORVA_VQD_Config_Informacoes_Usuario(const char* szFirst, const char* szSecond, const char* szThird);
/** Another name of KORVA_QRT_ECF_Config_Informacoes_Usuario(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Informacoes_Usuario */
int _KORVA_VQD_Config_Informacoes_Usuario(const char* szFirst, const char* szSecond, const char* szThird);
/** Another name of KORVA_QRT_ECF_Config_Informacoes_Usuario(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Informacoes_Usuario */
int KORVAQRTECFConfigInformacUsuario(const char* szFirst, const char* szSecond, const char* szThird);

/** Sets the number of authorised documents.
 *
 * @param[in] szText Text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Quantidade_Documentos_Autorizados(const char* szText);
/** Another name of KORVA_QRT_ECF_Config_Quantidade_Documentos_Autorizados(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Quantidade_Documentos_Autorizados */
int KORVA_VQD_Config_Quantidade_Documentos_Autorizados(const char* szText);
/** Another name of KORVA_QRT_ECF_Config_Quantidade_Documentos_Autorizados(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Quantidade_Documentos_Autorizados */
int _KORVA_VQD_Config_Quantidade_Documentos_Autorizados(const char* szText);
/** Another name of KORVA_QRT_ECF_Config_Quantidade_Documentos_Autorizados(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Quantidade_Documentos_Autorizados */
int KORVAQRTECFConfigQuantDocAut(const char* szText);

/** Sets the user's CNPJ, state (IE) and municipal (IM) registrations.
 *
 * @param[in] szCnpj CNPJ.
 * @param[in] szIe State registration (IE).
 * @param[in] szIm Municipal registration (IM).
 * @param[in] szArg4 Field 4 of the command.
 * @param[in] szArg5 Field 5 of the command.
 * @param[in] szSwitch 1 on, 0 off; a number written as text.
 * @param[in] szArg7 Field 7 of the command.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_CNPJ_IE_IM(const char* szCnpj, const char* szIe, const char* szIm, const char* szArg4, const char* szArg5, const char* szSwitch, const char* szArg7);
/** Another name of KORVA_QRT_ECF_Config_CNPJ_IE_IM(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_CNPJ_IE_IM */
int KORVA_VQD_Config_CNPJ_IE_IM(const char* szCnpj, const char* szIe, const char* szIm, const char* szArg4, const char* szArg5, const char* szSwitch, const char* szArg7);
/** Another name of KORVA_QRT_ECF_Config_CNPJ_IE_IM(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_CNPJ_IE_IM */
int _KORVA_VQD_Config_CNPJ_IE_IM(const char* szCnpj, const char* szIe, const char* szIm, const char* szArg4, const char* szArg5, const char* szSwitch, const char* szArg7);
/** Another name of KORVA_QRT_ECF_Config_CNPJ_IE_IM(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_CNPJ_IE_IM */
int KORVAQRTECFConfigCNPJIEIM(const char* szCnpj, const char* szIe, const char* szIm, const char* szArg4, const char* szArg5, const char* szSwitch, const char* szArg7);

/** Sets the currency symbol.
 *
 * @param[in] szSymbol Currency symbol.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Simbolo_Moeda(const char* szSymbol);
/** Another name of KORVA_QRT_ECF_Config_Simbolo_Moeda(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Simbolo_Moeda */
int KORVA_VQD_Config_Simbolo_Moeda(const char* szSymbol);
/** Another name of KORVA_QRT_ECF_Config_Simbolo_Moeda(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Simbolo_Moeda */
int _KORVA_VQD_Config_Simbolo_Moeda(const char* szSymbol);
/** Another name of KORVA_QRT_ECF_Config_Simbolo_Moeda(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Simbolo_Moeda */
int KORVAQRTECFConfigSimboloMoeda(const char* szSymbol);

/** Sets the printer's clock.
 *
 * @param[in] szDate Date, DDMMYYYY.
 * @param[in] szTime Time, HHMMSS.
 * @param[in] szArg3 Field 3 of the command.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Relogio(const char* szDate, const char* szTime, const char* szArg3);
/** Another name of KORVA_QRT_ECF_Config_Relogio(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Relogio */
int KORVA_VQD_Config_Relogio(const char* szDate, const char* szTime, const char* szArg3);
/** Another name of KORVA_QRT_ECF_Config_Relogio(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Relogio */
int _KORVA_VQD_Config_Relogio(const char* szDate, const char* szTime, const char* szArg3);
/** Another name of KORVA_QRT_ECF_Config_Relogio(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Relogio */
int KORVAQRTECFConfigRelogio(const char* szDate, const char* szTime, const char* szArg3);

/** Sets the consumer data printed at the foot of the ticket.
 *
 * @param[in] szConsumerId Consumer's CPF or CNPJ (may be empty).
 * @param[in] szConsumerName Consumer's name (may be empty).
 * @param[in] szConsumerAddress Consumer's address (may be empty).
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Dados_Consumidor_Rodape(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
/** Another name of KORVA_QRT_ECF_Config_Dados_Consumidor_Rodape(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Dados_Consumidor_Rodape */
int KORVA_VQD_Config_Dados_Consumidor_Rodape(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
/** Another name of KORVA_QRT_ECF_Config_Dados_Consumidor_Rodape(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Dados_Consumidor_Rodape */
int _KORVA_VQD_Config_Dados_Consumidor_Rodape(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);
/** Another name of KORVA_QRT_ECF_Config_Dados_Consumidor_Rodape(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Dados_Consumidor_Rodape */
int KORVAQRTECFConfigDadosConsuRoda(const char* szConsumerId, const char* szConsumerName, const char* szConsumerAddress);

/** Sets the operator's name.
 *
 * @param[in] szOperator Operator's name.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Operador(const char* szOperator);
/** Another name of KORVA_QRT_ECF_Config_Operador(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Operador */
int KORVA_VQD_Config_Operador(const char* szOperator);
/** Another name of KORVA_QRT_ECF_Config_Operador(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Operador */
int _KORVA_VQD_Config_Operador(const char* szOperator);
/** Another name of KORVA_QRT_ECF_Config_Operador(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Operador */
int KORVAQRTECFConfigOperador(const char* szOperator);

/** Sets the coding word of the grand total (GT).
 *
 * @param[in] szCoding Coding word of the grand total.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Config_Codificacao_GT(const char* szCoding);
/** Another name of KORVA_QRT_ECF_Config_Codificacao_GT(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Codificacao_GT */
int KORVA_VQD_Config_Codificacao_GT(const char* szCoding);
/** Another name of KORVA_QRT_ECF_Config_Codificacao_GT(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Codificacao_GT */
int _KORVA_VQD_Config_Codificacao_GT(const char* szCoding);
/** Another name of KORVA_QRT_ECF_Config_Codificacao_GT(), the same function.
 * @copydetails KORVA_QRT_ECF_Config_Codificacao_GT */
int KORVAQRTECFConfigCodificacaoGT(const char* szCoding);

/** @} */

/** @name The newer command set: queries and downloads
 */
/** @{ */

/** Reads one item of the printer's data.
 *
 * @param[in] szType Kind of data asked; a number written as text.
 * @param[in] szIndex Index in the printer's table.
 * @param[out] szData Output: the data asked for; left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szData: at least 36864 bytes.
 */
int KORVA_QRT_ECF_Obter_Dados(const char* szType, const char* szIndex, char* szData);
/** Another name of KORVA_QRT_ECF_Obter_Dados(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Dados */
int KORVA_VQD_Obter_Dados(const char* szType, const char* szIndex, char* szData);
/** Another name of KORVA_QRT_ECF_Obter_Dados(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Dados */
int _KORVA_VQD_Obter_Dados(const char* szType, const char* szIndex, char* szData);
/** Another name of KORVA_QRT_ECF_Obter_Dados(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Dados */
int KORVAQRTECFObterDados(const char* szType, const char* szIndex, char* szData);

/** Downloads the basic software (SB) into a file.
 *
 * @param[in] szFile Destination file (see File locations).
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Obter_Binario_SB(const char* szFile);
/** Another name of KORVA_QRT_ECF_Obter_Binario_SB(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Binario_SB */
int KORVA_VQD_Obter_Binario_SB(const char* szFile);
/** Another name of KORVA_QRT_ECF_Obter_Binario_SB(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Binario_SB */
int _KORVA_VQD_Obter_Binario_SB(const char* szFile);
/** Another name of KORVA_QRT_ECF_Obter_Binario_SB(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Binario_SB */
int KORVAQRTECFObterBinarioSB(const char* szFile);

/** Downloads the fiscal memory of a range into a file.
 *
 * @param[in] szKind Kind of the request; a number written as text.
 * @param[in] szStart Start of the range.
 * @param[in] szEnd End of the range.
 * @param[in] szFile Destination file (see File locations).
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Obter_Binario_MF(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
/** Another name of KORVA_QRT_ECF_Obter_Binario_MF(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Binario_MF */
int KORVA_VQD_Obter_Binario_MF(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
/** Another name of KORVA_QRT_ECF_Obter_Binario_MF(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Binario_MF */
int _KORVA_VQD_Obter_Binario_MF(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
/** Another name of KORVA_QRT_ECF_Obter_Binario_MF(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Binario_MF */
int KORVAQRTECFObterBinarioMF(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);

/** Downloads the detail-tape memory of a range into a file.
 *
 * @param[in] szKind Kind of the request; a number written as text.
 * @param[in] szStart Start of the range.
 * @param[in] szEnd End of the range.
 * @param[in] szFile Destination file (see File locations).
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Obter_Binario_MFD(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
/** Another name of KORVA_QRT_ECF_Obter_Binario_MFD(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Binario_MFD */
int KORVA_VQD_Obter_Binario_MFD(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
/** Another name of KORVA_QRT_ECF_Obter_Binario_MFD(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Binario_MFD */
int _KORVA_VQD_Obter_Binario_MFD(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
/** Another name of KORVA_QRT_ECF_Obter_Binario_MFD(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Binario_MFD */
int KORVAQRTECFObterBinarioMFD(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);

/** Downloads the TDM file of a range.
 *
 * @param[in] szKind Kind of the request; a number written as text.
 * @param[in] szStart Start of the range.
 * @param[in] szEnd End of the range.
 * @param[in] szFile Destination file (see File locations).
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Obter_Binario_TDM(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
/** Another name of KORVA_QRT_ECF_Obter_Binario_TDM(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Binario_TDM */
int KORVA_VQD_Obter_Binario_TDM(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
/** Another name of KORVA_QRT_ECF_Obter_Binario_TDM(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Binario_TDM */
int _KORVA_VQD_Obter_Binario_TDM(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
/** Another name of KORVA_QRT_ECF_Obter_Binario_TDM(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Binario_TDM */
int KORVAQRTECFObterBinarioTDM(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);

/** Reads the version of the printer's command set.
 *
 * @param[in] szNumber Number; a number written as text.
 * @param[out] szVersion Output: the command set's version; left as it was in this build.
 * @param[out] szBuild Output: the build; left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szVersion: at least 5 bytes; szBuild: at least 3 bytes.
 */
int KORVA_QRT_ECF_Obter_Versao_Comandos(const char* szNumber, char* szVersion, char* szBuild);
/** Another name of KORVA_QRT_ECF_Obter_Versao_Comandos(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Versao_Comandos */
int KORVA_VQD_Obter_Versao_Comandos(const char* szNumber, char* szVersion, char* szBuild);
/** Another name of KORVA_QRT_ECF_Obter_Versao_Comandos(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Versao_Comandos */
int _KORVA_VQD_Obter_Versao_Comandos(const char* szNumber, char* szVersion, char* szBuild);
/** Another name of KORVA_QRT_ECF_Obter_Versao_Comandos(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Versao_Comandos */
int KORVAQRTECFObterVersaoComandos(const char* szNumber, char* szVersion, char* szBuild);

/** Writes the XML of the fiscal tickets of a range into a file.
 *
 * @param[in] szKind Kind of the request; a number written as text.
 * @param[in] szStart Start of the range.
 * @param[in] szEnd End of the range.
 * @param[in] szFile Destination file (see File locations).
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Obter_XML_Cupom_Fiscal(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
/** Another name of KORVA_QRT_ECF_Obter_XML_Cupom_Fiscal(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_XML_Cupom_Fiscal */
int KORVA_VQD_Obter_XML_Cupom_Fiscal(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
/** Another name of KORVA_QRT_ECF_Obter_XML_Cupom_Fiscal(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_XML_Cupom_Fiscal */
int _KORVA_VQD_Obter_XML_Cupom_Fiscal(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);
/** Another name of KORVA_QRT_ECF_Obter_XML_Cupom_Fiscal(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_XML_Cupom_Fiscal */
int KORVAQRTECFObterXMLCupomFiscal(const char* szKind, const char* szStart, const char* szEnd, const char* szFile);

/** Writes the NFC-e XML from one file into another.
 *
 * @param[in] szFirstFile Input file.
 * @param[in] szSecondFile Output file.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Obter_XML_NFCE(const char* szFirstFile, const char* szSecondFile);
/** Another name of KORVA_QRT_ECF_Obter_XML_NFCE(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_XML_NFCE */
int KORVA_VQD_Obter_XML_NFCE(const char* szFirstFile, const char* szSecondFile);
/** Another name of KORVA_QRT_ECF_Obter_XML_NFCE(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_XML_NFCE */
int _KORVA_VQD_Obter_XML_NFCE(const char* szFirstFile, const char* szSecondFile);

/** Reads the table of non-fiscal totalisers.
 *
 * @param[out] szTable Output: the table; left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szTable: at least 1081 bytes.
 */
int KORVA_QRT_ECF_Obter_Tabela_NaoFiscais(char* szTable);
/** Another name of KORVA_QRT_ECF_Obter_Tabela_NaoFiscais(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Tabela_NaoFiscais */
int KORVA_VQD_Obter_Tabela_NaoFiscais(char* szTable);
/** Another name of KORVA_QRT_ECF_Obter_Tabela_NaoFiscais(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Tabela_NaoFiscais */
int _KORVA_VQD_Obter_Tabela_NaoFiscais(char* szTable);
/** Another name of KORVA_QRT_ECF_Obter_Tabela_NaoFiscais(), the same function.
 * @copydetails KORVA_QRT_ECF_Obter_Tabela_NaoFiscais */
int KORVAQRTECFObterTabelaNaoFiscais(char* szTable);

/** @} */

/** @name The newer command set: discounts, surcharges and cancellations
 */
/** @{ */

/** Gives a discount or surcharge on an item.
 *
 * @param[in] szSelector1 First selector of the command's variant; a number written as text.
 * @param[in] szSelector2 Second selector of the command's variant; a number written as text.
 * @param[in] szAmount Amount as digits; a number written as text.
 * @param[in] szItem Item number; a number written as text.
 * @param[out] szOut5 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut6 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szOut5: at least 14 bytes; szOut6: at least 14 bytes.
 */
int KORVA_QRT_ECF_Desconto_Acrescimo_Item(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem, char* szOut5, char* szOut6);
/** Another name of KORVA_QRT_ECF_Desconto_Acrescimo_Item(), the same function.
 * @copydetails KORVA_QRT_ECF_Desconto_Acrescimo_Item */
int KORVA_VQD_Desconto_Acrescimo_Item(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem, char* szOut5, char* szOut6);
/** Another name of KORVA_QRT_ECF_Desconto_Acrescimo_Item(), the same function.
 * @copydetails KORVA_QRT_ECF_Desconto_Acrescimo_Item */
int _KORVA_VQD_Desconto_Acrescimo_Item(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem, char* szOut5, char* szOut6);
/** Another name of KORVA_QRT_ECF_Desconto_Acrescimo_Item(), the same function.
 * @copydetails KORVA_QRT_ECF_Desconto_Acrescimo_Item */
int KORVAQRTECFDescontoAcrescimoItem(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem, char* szOut5, char* szOut6);

/** Gives a discount or surcharge on an item; the form without outputs.
 *
 * @param[in] szSelector1 First selector of the command's variant; a number written as text.
 * @param[in] szSelector2 Second selector of the command's variant; a number written as text.
 * @param[in] szAmount Amount as digits; a number written as text.
 * @param[in] szItem Item number; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Desconto_Acrescimo_ItemEX(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem);
/** Another name of KORVA_QRT_ECF_Desconto_Acrescimo_ItemEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Desconto_Acrescimo_ItemEX */
int KORVA_VQD_Desconto_Acrescimo_ItemEX(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem);
/** Another name of KORVA_QRT_ECF_Desconto_Acrescimo_ItemEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Desconto_Acrescimo_ItemEX */
int _KORVA_VQD_Desconto_Acrescimo_ItemEX(const char* szSelector1, const char* szSelector2, const char* szAmount, const char* szItem);

/** Gives a discount or surcharge on the subtotal.
 *
 * @param[in] szSelector1 First selector of the command's variant; a number written as text.
 * @param[in] szSelector2 Second selector of the command's variant; a number written as text.
 * @param[in] szAmount Amount as digits; a number written as text.
 * @param[out] szOut4 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szOut4: at least 14 bytes.
 */
int KORVA_QRT_ECF_Desconto_Acrescimo_Subtotal(const char* szSelector1, const char* szSelector2, const char* szAmount, char* szOut4);
/** Another name of KORVA_QRT_ECF_Desconto_Acrescimo_Subtotal(), the same function.
 * @copydetails KORVA_QRT_ECF_Desconto_Acrescimo_Subtotal */
int KORVA_VQD_Desconto_Acrescimo_Subtotal(const char* szSelector1, const char* szSelector2, const char* szAmount, char* szOut4);
/** Another name of KORVA_QRT_ECF_Desconto_Acrescimo_Subtotal(), the same function.
 * @copydetails KORVA_QRT_ECF_Desconto_Acrescimo_Subtotal */
int _KORVA_VQD_Desconto_Acrescimo_Subtotal(const char* szSelector1, const char* szSelector2, const char* szAmount, char* szOut4);
/** Another name of KORVA_QRT_ECF_Desconto_Acrescimo_Subtotal(), the same function.
 * @copydetails KORVA_QRT_ECF_Desconto_Acrescimo_Subtotal */
int KORVAQRTECFDescontoAcrescimoSubt(const char* szSelector1, const char* szSelector2, const char* szAmount, char* szOut4);

/** Gives a discount or surcharge on the subtotal; the form without outputs.
 *
 * @param[in] szSelector1 First selector of the command's variant; a number written as text.
 * @param[in] szSelector2 Second selector of the command's variant; a number written as text.
 * @param[in] szAmount Amount as digits; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Desconto_Acrescimo_SubtotalEX(const char* szSelector1, const char* szSelector2, const char* szAmount);
/** Another name of KORVA_QRT_ECF_Desconto_Acrescimo_SubtotalEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Desconto_Acrescimo_SubtotalEX */
int KORVA_VQD_Desconto_Acrescimo_SubtotalEX(const char* szSelector1, const char* szSelector2, const char* szAmount);
/** Another name of KORVA_QRT_ECF_Desconto_Acrescimo_SubtotalEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Desconto_Acrescimo_SubtotalEX */
int _KORVA_VQD_Desconto_Acrescimo_SubtotalEX(const char* szSelector1, const char* szSelector2, const char* szAmount);
/** Another name of KORVA_QRT_ECF_Desconto_Acrescimo_SubtotalEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Desconto_Acrescimo_SubtotalEX */
int KORVAQRTECFDescontoAcrescimSubEX(const char* szSelector1, const char* szSelector2, const char* szAmount);

/** Cancels the discount or surcharge of an item.
 *
 * @param[in] szSelector Selector of the command's variant; a number written as text.
 * @param[in] szItem Item number; a number written as text.
 * @param[out] szOut3 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut4 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szOut3: at least 14 bytes; szOut4: at least 14 bytes.
 */
int KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Item(const char* szSelector, const char* szItem, char* szOut3, char* szOut4);
/** Another name of KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Item(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Item */
int KORVA_VQD_Cancela_Desconto_Acrescimo_Item(const char* szSelector, const char* szItem, char* szOut3, char* szOut4);
/** Another name of KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Item(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Item */
int _KORVA_VQD_Cancela_Desconto_Acrescimo_Item(const char* szSelector, const char* szItem, char* szOut3, char* szOut4);
/** Another name of KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Item(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Item */
int KORVAQRTECFCancDescAcresItem(const char* szSelector, const char* szItem, char* szOut3, char* szOut4);

/** Cancels the discount or surcharge of an item; the form without outputs.
 *
 * @param[in] szSelector Selector of the command's variant; a number written as text.
 * @param[in] szItem Item number; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_ItemEX(const char* szSelector, const char* szItem);
/** Another name of KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_ItemEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_ItemEX */
int KORVA_VQD_Cancela_Desconto_Acrescimo_ItemEX(const char* szSelector, const char* szItem);
/** Another name of KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_ItemEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_ItemEX */
int _KORVA_VQD_Cancela_Desconto_Acrescimo_ItemEX(const char* szSelector, const char* szItem);
/** Another name of KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_ItemEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_ItemEX */
int KORVAQRTECFCancDescAcresItemEX(const char* szSelector, const char* szItem);

/** Cancels the discount or surcharge of the subtotal.
 *
 * @param[in] szSelector Selector of the command's variant; a number written as text.
 * @param[out] szOut2 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szOut2: at least 14 bytes.
 */
int KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Subtotal(const char* szSelector, char* szOut2);
/** Another name of KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Subtotal(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Subtotal */
int KORVA_VQD_Cancela_Desconto_Acrescimo_Subtotal(const char* szSelector, char* szOut2);
/** Another name of KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Subtotal(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Subtotal */
int _KORVA_VQD_Cancela_Desconto_Acrescimo_Subtotal(const char* szSelector, char* szOut2);
/** Another name of KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Subtotal(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_Subtotal */
int KORVAQRTECFCancDescAcresSubtotal(const char* szSelector, char* szOut2);

/** Cancels the discount or surcharge of the subtotal; the form without outputs.
 *
 * @param[in] szSelector Selector of the command's variant; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_SubtotalEX(const char* szSelector);
/** Another name of KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_SubtotalEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_SubtotalEX */
int KORVA_VQD_Cancela_Desconto_Acrescimo_SubtotalEX(const char* szSelector);
/** Another name of KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_SubtotalEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_SubtotalEX */
int _KORVA_VQD_Cancela_Desconto_Acrescimo_SubtotalEX(const char* szSelector);
/** Another name of KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_SubtotalEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Desconto_Acrescimo_SubtotalEX */
int KORVAQRTECFCancDescAcresSubtotEX(const char* szSelector);

/** Cancels the open or last fiscal ticket or non-fiscal document.
 *
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Cancela_Cupom_Fiscal_Nao_Fiscal(void);
/** Another name of KORVA_QRT_ECF_Cancela_Cupom_Fiscal_Nao_Fiscal(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Cupom_Fiscal_Nao_Fiscal */
int KORVA_VQD_Cancela_Cupom_Fiscal_Nao_Fiscal(void);
/** Another name of KORVA_QRT_ECF_Cancela_Cupom_Fiscal_Nao_Fiscal(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Cupom_Fiscal_Nao_Fiscal */
int _KORVA_VQD_Cancela_Cupom_Fiscal_Nao_Fiscal(void);
/** Another name of KORVA_QRT_ECF_Cancela_Cupom_Fiscal_Nao_Fiscal(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Cupom_Fiscal_Nao_Fiscal */
int KORVAQRTECFCancCupomFiscalNF(void);

/** Cancels part of an item's quantity.
 *
 * @param[in] szItem Item number; a number written as text.
 * @param[in] szQuantity Quantity as digits; a number written as text.
 * @param[out] szOut3 Output, written by the printer's operation: left as it was in this build.
 * @param[out] szOut4 Output, written by the printer's operation: left as it was in this build.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 * @par Buffers
 * szOut3: at least 14 bytes; szOut4: at least 14 bytes.
 */
int KORVA_QRT_ECF_Cancela_Item_Parcial(const char* szItem, const char* szQuantity, char* szOut3, char* szOut4);
/** Another name of KORVA_QRT_ECF_Cancela_Item_Parcial(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Item_Parcial */
int KORVA_VQD_Cancela_Item_Parcial(const char* szItem, const char* szQuantity, char* szOut3, char* szOut4);
/** Another name of KORVA_QRT_ECF_Cancela_Item_Parcial(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Item_Parcial */
int _KORVA_VQD_Cancela_Item_Parcial(const char* szItem, const char* szQuantity, char* szOut3, char* szOut4);
/** Another name of KORVA_QRT_ECF_Cancela_Item_Parcial(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Item_Parcial */
int KORVAQRTECFCancelaItemParcial(const char* szItem, const char* szQuantity, char* szOut3, char* szOut4);

/** Cancels part of an item's quantity; the form without outputs.
 *
 * @param[in] szItem Item number; a number written as text.
 * @param[in] szQuantity Quantity as digits; a number written as text.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Cancela_Item_ParcialEX(const char* szItem, const char* szQuantity);
/** Another name of KORVA_QRT_ECF_Cancela_Item_ParcialEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Item_ParcialEX */
int KORVA_VQD_Cancela_Item_ParcialEX(const char* szItem, const char* szQuantity);
/** Another name of KORVA_QRT_ECF_Cancela_Item_ParcialEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Item_ParcialEX */
int _KORVA_VQD_Cancela_Item_ParcialEX(const char* szItem, const char* szQuantity);
/** Another name of KORVA_QRT_ECF_Cancela_Item_ParcialEX(), the same function.
 * @copydetails KORVA_QRT_ECF_Cancela_Item_ParcialEX */
int KORVAQRTECFCancelaItemParcialEX(const char* szItem, const char* szQuantity);

/** @} */

/** @name The newer command set: the MIL and MIT modes
 */
/** @{ */

/** Enters the MIL mode.
 *
 * @param[in] szDate Date, DDMMYYYY.
 * @param[in] szTime Time, HHMMSS.
 * @param[in] szArg3 Field 3 of the command.
 * @param[in] szArg4 Field 4 of the command.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Entrar_MIL(const char* szDate, const char* szTime, const char* szArg3, const char* szArg4);
/** Another name of KORVA_QRT_ECF_Entrar_MIL(), the same function.
 * @copydetails KORVA_QRT_ECF_Entrar_MIL */
int KORVA_VQD_Entrar_MIL(const char* szDate, const char* szTime, const char* szArg3, const char* szArg4);
/** Another name of KORVA_QRT_ECF_Entrar_MIL(), the same function.
 * @copydetails KORVA_QRT_ECF_Entrar_MIL */
int _KORVA_VQD_Entrar_MIL(const char* szDate, const char* szTime, const char* szArg3, const char* szArg4);

/** Leaves the MIL mode.
 *
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Sair_MIL(void);
/** Another name of KORVA_QRT_ECF_Sair_MIL(), the same function.
 * @copydetails KORVA_QRT_ECF_Sair_MIL */
int KORVA_VQD_Sair_MIL(void);
/** Another name of KORVA_QRT_ECF_Sair_MIL(), the same function.
 * @copydetails KORVA_QRT_ECF_Sair_MIL */
int _KORVA_VQD_Sair_MIL(void);

/** Leaves the MIT mode.
 *
 * @param[in] szArg1 Field 1 of the command.
 * @param[in] szArg2 Field 2 of the command.
 * @param[in] szArg3 Field 3 of the command.
 * @param[in] szArg4 Field 4 of the command.
 * @param[in] szArg5 Field 5 of the command.
 * @param[in] szArg6 Field 6 of the command.
 * @return 1 always in this build (nothing is sent), or the nonzero value of a failed begin step.
 * @par After a failure
 * Nothing of its own: the status record holds what the previous command, or the begin step's
 * failure, left there.
 */
int KORVA_QRT_ECF_Sair_MIT(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6);
/** Another name of KORVA_QRT_ECF_Sair_MIT(), the same function.
 * @copydetails KORVA_QRT_ECF_Sair_MIT */
int KORVA_VQD_Sair_MIT(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6);
/** Another name of KORVA_QRT_ECF_Sair_MIT(), the same function.
 * @copydetails KORVA_QRT_ECF_Sair_MIT */
int _KORVA_VQD_Sair_MIT(const char* szArg1, const char* szArg2, const char* szArg3, const char* szArg4, const char* szArg5, const char* szArg6);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* NORVANE_H */
