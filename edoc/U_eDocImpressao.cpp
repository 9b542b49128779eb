// Printing and previewing the selected documents: the manager prints on its printers or
// renders a PDF that the console downloads; notes the manager cannot render yet go to the
// console's conference DANFE. Also the received notes of the purchase-invoice window.
#include "edoc/U_eDoc.h"
#include "framework/bases/U_Preview.h"
#include "framework/routines/Arquivos.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/CodificaURL.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/report/Output.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

const char* const kNaoImpressos = " não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!";

// "Danfe" or "Dactes" with the local time, as the merged file is named.
std::string nomeMesclado(const std::string& prefixo) {
    // The stamp goes down to the second, so two merges within one second and with the same prefix
    // get the same name. In the format mm is the month and nn the minutes.
    return prefixo + rtl::formatDateTime("ddmmyyyyhhnnss", rtl::now()) + ".pdf";
}

// The messages after a print run: something printed or not, documents left out or not.
void mensagensImpressao(bool impresso, const std::string& lista) {
    // Three outcomes: some printed and some left out, all printed, or none printed. With lista
    // "12, 15" and impresso true, the first message names both and says the rest were printed.
    if (impresso && !lista.empty())
        ui::messageDlg("Os Documentos " + lista + kNaoImpressos + "\rOS outros Documentos Selecionados foram impressos!",
                       MsgType::Warning, ui::Buttons_OK);
    else if (impresso)
        ui::messageDlg("Documentos impressos na impressora padrão!", MsgType::Information, ui::Buttons_OK);
    else
        ui::messageDlg("Os Documentos " + lista + kNaoImpressos, MsgType::Warning, ui::Buttons_OK);
}

// True when the console works for the purchase-invoice window and the current row has IMPORTADA 1.
// The query is tested first so that no field is read from a closed or empty one.
bool modoNotasDestinadas(data::Query& q, const std::string& identificador) {
    return q.active() && !q.isEmpty() && q.fieldByName("IMPORTADA").asInteger() == 1 &&
           identificador == "Ex_F_Nota_Entrada_Novo";
}

} // namespace

// The MDF-e of the selection to the manager's printer: authorised, closed or cancelled ones, and
// any issued in contingency.
void TF_eDoc::imprimirMDFe() {
    data::Query* sel = selecionarMDFe();
    if (sel->isEmpty()) {
        ui::messageDlg("Nenhum Documento Selecionado para ser Impresso!", MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    std::string lista;
    bool impresso = false;
    for (sel->first(); !sel->eof(); sel->next()) {
        std::string s = sel->fieldByName("SITUACAO_MDFE").asString();
        // A document is left out just when its state is none of E, A and C and its FORMA_EMISSAO
        // is 1. In state D it is skipped with form 1 but printed with form 2, since contingency
        // documents need no authorisation here.
        if (s != "E" && s != "A" && s != "C" && sel->fieldByName("FORMA_EMISSAO").asInteger() == 1) {
            lista += (lista.empty() ? "" : ", ") + sel->fieldByName("NUMERO_MDFE").asString();
            continue;
        }
        // impresso is set after validaException has accepted the reply. A refusal that throws
        // there leaves the method, so the remaining documents are not sent and no closing message
        // appears.
        validaException(manager_.get("/ManagerAPIWeb/mdfe/imprime?ChaveNota=" + edoc::chaveNaUrl(sel->fieldByName("CHAVE_ACESSO").asString()) +
                                     "&Impressora=" + Rotinas::CodificaURL(impressoraEdocSelecionada()) +
                                     "&ModoImpressao=Impressora&quantidade=1&Url=0"));
        impresso = true;
    }
    mensagensImpressao(impresso, lista);
}

// Fetches a PDF in two requests: the manager renders it and answers with its address, then baixar
// saves that address to arquivo. The reply must be checked in between, or an error text would be
// taken for an address. The local path comes back so that callers can collect it for merging.
std::string TF_eDoc::baixarPdf(const std::string& caminho, const std::string& arquivo) {
    std::string endereco = manager_.get(caminho);
    validaException(endereco);
    manager_.baixar(endereco, arquivo);
    return arquivo;
}

// Print ---------------------------------------------------------------------------

void TF_eDoc::imprimeFacade() {
    // Received notes take their own road and return before the tabs are looked at. vTipo has to be
    // set before processarNotaDestinada, which chooses its action by it.
    if (modoNotasDestinadas(*Q_NotasDestinadas, vIdentificador)) {
        vTipo = "Imprimir";
        try {
            // An abort is ignored here because processarNotaDestinada has already logged the
            // manager's reply when it throws one.
            processarNotaDestinada();
        } catch (const rtl::Abort&) {
        } catch (const std::exception& e) {
            exibirLog(e.what(), ui::clRed);
        }
        return;
    }
    // The tab on show decides the kind of document: MDF-e, then CT-e, and otherwise NF-e or NFS-e.
    // An exception from the first two leaves this block, while the NF-e part catches its own.
    comBotoesDesabilitados([this] {
        if (mdfeTabAtiva()) {
            imprimirMDFe();
            return;
        }
        if (abaCTeAtiva()) {
            data::Query* sel = selecionarCTe();
            if (sel->isEmpty()) {
                ui::messageDlg("Nenhum Documento Selecionado para ser Impresso!", MsgType::Warning, ui::Buttons_OK);
                throw rtl::Abort();
            }
            std::string lista;
            bool impresso = false;
            for (sel->first(); !sel->eof(); sel->next()) {
                std::string s = sel->fieldByName("SITUACAO").asString();
                // Same rule as for the MDF-e with a shorter list of states: A and C are printed,
                // others only when FORMA_EMISSAO differs from 1. Skipped numbers gather in lista,
                // as "101, 102".
                if (s != "A" && s != "C" && sel->fieldByName("FORMA_EMISSAO").asInteger() == 1) {
                    lista += (lista.empty() ? "" : ", ") + sel->fieldByName("NUMERO_DOCUMENTO").asString();
                    continue;
                }
                validaException(manager_.get("/ManagerAPIWeb/cte/imprime?ChaveNota=" +
                                             edoc::chaveNaUrl(sel->fieldByName("CHAVE_ACESSO").asString()) +
                                             "&Url=2&Impressora=&ModoImpressao=impressora&quantidade=1"));
                impresso = true;
            }
            mensagensImpressao(impresso, lista);
            return;
        }
        // Key 5 collects the notes meant for the conference report, so rows from an earlier run
        // are cleared before the loops add new ones.
        U_KALDO::LimpaClausulaIn(5);
        bool nfse = mostrando(TabSheetNFSe);
        try {
            data::Query* sel = selecionarNFe();
            if (sel->isEmpty()) {
                ui::messageDlg("Nenhum Documento Selecionado para ser Impresso!", MsgType::Warning, ui::Buttons_OK);
                return;
            }
            definirImpressaoUnidadeTributada();
            std::string lista, impressora = Rotinas::CodificaURL(impressoraEdocSelecionada());
            bool impresso = false, falhou = false;
            sel->first();
            // Reads the row the cursor is on at each call, so it follows the loops below. A note
            // in state A passes, and so does any note with FORMA_EMISSAO other than 1, whatever
            // its state.
            auto podeImprimir = [&] {
                return sel->fieldByName("SITUACAO").asString() == "A" || sel->fieldByName("FORMA_EMISSAO").asInteger() != 1;
            };
            // The first selected row decides for the whole run whether the notes are fetched as
            // PDFs and merged into one print job or sent one by one by the manager.
            if (sel->fieldByName("IMPRIME_DOCUMENTO_PDF").asInteger() != 0) {
                std::vector<std::string> arquivos;
                for (; !sel->eof(); sel->next()) {
                    if (!podeImprimir()) {
                        U_KALDO::InsereClausulaIn(5, sel->fieldValue("ID_NOTA_FISCAL"));
                        continue;
                    }
                    // A note that fails to download is logged and the loop goes on, so the merged
                    // file holds the ones that arrived.
                    try {
                        const std::string chave = sel->fieldByName("CHAVE_ACESSO").asString();
                        arquivos.push_back(nfse ? baixarPdfNFSe(*sel)
                                                : baixarPdf("/ManagerAPIWeb/nfe/imprime?ChaveNota=" + edoc::chaveNaUrl(chave) +
                                                                "&url=1&ModoImpressao=PDF",
                                                            edoc::arquivoDaChave(GetNomeDiretorioTemp(), chave)));
                    } catch (const std::exception& e) {
                        falhou = true;
                        exibirLog(e.what(), ui::clRed);
                    }
                }
                if (!arquivos.empty()) {
                    const std::string mesclado = U_KALDO::MesclaPDF(arquivos, nomeMesclado("Danfe"));
                    // a job the queue did not take is no print
                    if (U_KALDO::ImprimeArquivo(mesclado)) {
                        impresso = true;
                    } else {
                        falhou = true;
                        exibirLog("Não foi possível imprimir o arquivo " + mesclado + ".", ui::clRed);
                    }
                }
            } else {
                for (; !sel->eof(); sel->next()) {
                    std::string chave = sel->fieldByName("CHAVE_ACESSO").asString();
                    std::string s = sel->fieldByName("SITUACAO").asString();
                    if (podeImprimir()) {
                        std::string caminho =
                            nfse ? "/ManagerAPIWeb/nfse/imprime?NomeCidade=" +
                                       Rotinas::CodificaURL(Q_Parametros->fieldByName("CIDADE").asString()) +
                                       "&NumRPS=" + Rotinas::CodificaURL(sel->fieldByName("NUMERO_DOCUMENTO").asString()) +
                                       "&SerieRPS=" + Rotinas::CodificaURL(sel->fieldByName("SERIE").asString()) +
                                       "&ChaveNota=" + Rotinas::CodificaURL(chave)
                                 : "/ManagerAPIWeb/nfe/imprime?ChaveNota=" + edoc::chaveNaUrl(chave);
                        caminho += "&Impressora=" + impressora + "&ModoImpressao=Impressora&quantidade=1&Url=0";
                        // A print the manager refused is not counted as printed.
                        try {
                            validaException(manager_.get(caminho));
                            impresso = true;
                        } catch (const std::exception& e) {
                            falhou = true;
                            exibirLog("NFe " + sel->fieldByName("NUMERO_DOCUMENTO").asString() + ": " + e.what(),
                                      ui::clRed);
                        }
                    } else if (s == "C" && sel->fieldByName("NFE_TARJA_CANCELADA").asInteger() == 1) {
                        // A cancelled note with NFE_TARJA_CANCELADA 1 is left to the conference
                        // report after the loop, so its number does not go into the list of
                        // documents left out.
                        U_KALDO::InsereClausulaIn(5, sel->fieldValue("ID_NOTA_FISCAL"));
                        impresso = true;
                    } else {
                        lista += (lista.empty() ? "" : ", ") + sel->fieldByName("NUMERO_DOCUMENTO").asString();
                    }
                }
            }
            // When nothing printed and at least one attempt failed, the log already tells why, so
            // no message is shown.
            if (impresso || !falhou) mensagensImpressao(impresso, lista);
            // The loops leave sel past its end; last() brings it back to a row before its fields
            // are read.
            sel->last();
            if (sel->fieldByName("SITUACAO").asString() == "C" && sel->fieldByName("NFE_TARJA_CANCELADA").asInteger() == 1) {
                Q_DanfeConferencia->close();
                Q_DanfeConferencia->open();
                if (!Q_DanfeConferencia->isEmpty()) {
                    titulosConferencia(true);
                    report::printDocument(Relatorio->run());
                }
            }
        } catch (const rtl::Abort&) {
        } catch (const std::exception& e) {
            exibirLog(e.what(), ui::clRed);
        }
    });
}

// An NFS-e is asked for by city, RPS number and series as well as by key, and the city is the one
// in Q_Parametros, not one of the row. The document number names the local file, passed through
// NomeArquivoValido because it ends up in a path.
std::string TF_eDoc::baixarPdfNFSe(data::Query& sel) {
    return baixarPdf("/ManagerAPIWeb/nfse/imprime?NomeCidade=" +
                         Rotinas::CodificaURL(Q_Parametros->fieldByName("CIDADE").asString()) +
                         "&NumRPS=" + Rotinas::CodificaURL(sel.fieldByName("NUMERO_DOCUMENTO").asString()) +
                         "&SerieRPS=" + Rotinas::CodificaURL(sel.fieldByName("SERIE").asString()) +
                         "&ChaveNota=" + Rotinas::CodificaURL(sel.fieldByName("CHAVE_ACESSO").asString()) + "&url=1",
                     GetNomeDiretorioTemp() + U_KALDO::NomeArquivoValido(sel.fieldByName("NUMERO_DOCUMENTO").asString()) +
                         ".pdf");
}

// A file that does not open is a log entry and a false result, not an exception, so the previews
// carry on with the conference windows afterwards.
bool TF_eDoc::abrirDocumento(const std::string& arquivo) {
    if (U_KALDO::AbreArquivo(arquivo)) return true;
    exibirLog("Não foi possível abrir o arquivo " + arquivo + ".", ui::clRed);
    return false;
}

// The three labels read "Documento para Conferência" or "Documento Cancelado". Relatorio is shared
// by printing and preview and keeps its last texts, so this must be called before each run.
void TF_eDoc::titulosConferencia(bool cancelado) {
    Relatorio->item("ppLabelTitulo1")->text = "Documento";
    Relatorio->item("ppLabelTitulo2")->text = cancelado ? " " : "para";
    Relatorio->item("ppLabelTitulo3")->text = cancelado ? "Cancelado" : "Conferência";
}

// Preview --------------------------------------------------------------------------

void TF_eDoc::previewFacade() {
    try {
        if (modoNotasDestinadas(*Q_NotasDestinadas, vIdentificador)) {
            vTipo = "Visualizar";
            processarNotaDestinada();
        } else if (abaCTeAtiva()) {
            previewCTe();
        } else if (mdfeTabAtiva()) {
            previewMDFe();
        } else if (mostrando(TabSheetNFSe)) {
            visualizarNFSe();
        } else {
            visualizarNFe();
        }
    } catch (const std::exception& e) {
        exibirLog(e.what(), ui::clRed);
    }
}

// Sorts the selected CT-e into three groups: those downloaded and merged as PDF, those under key 5
// for DacteConferencia, and manual ones under key 25 for ppRCT. The flags conferencia and
// digitados record which of the last two have rows. They outlive the try, so groups filled before
// an error are still previewed.
void TF_eDoc::previewCTe() {
    U_KALDO::LimpaClausulaIn(5);
    U_KALDO::LimpaClausulaIn(25);
    habilitarBotoes(false, false);
    paginaDacte_ = 0;
    bool conferencia = false, digitados = false;
    try {
        data::Query* sel = selecionarCTe();
        if (sel->isEmpty()) {
            ui::messageDlg("Nenhum Documento Selecionado para ser Impresso!", MsgType::Warning, ui::Buttons_OK);
            throw rtl::Abort();
        }
        std::vector<std::string> dactes;
        for (sel->first(); !sel->eof(); sel->next()) {
            const std::string situacao = sel->fieldByName("SITUACAO").asString();
            // Besides states A and C, only FORMA_EMISSAO 5 leads to a download here. A CT-e in
            // state D with form 1 goes under key 5 when DOCUMENTO_MANUAL is 0, and under key 25
            // when it is 1.
            if (situacao == "A" || situacao == "C" || sel->fieldByName("FORMA_EMISSAO").asInteger() == 5) {
                const std::string chave = sel->fieldByName("CHAVE_ACESSO").asString();
                dactes.push_back(baixarPdf("/ManagerAPIWeb/cte/imprime?ChaveNota=" + edoc::chaveNaUrl(chave) + "&url=1",
                                           edoc::arquivoDaChave(GetNomeDiretorioTemp(), chave)));
            } else if (sel->fieldByName("DOCUMENTO_MANUAL").asInteger() == 0) {
                U_KALDO::InsereClausulaIn(5, sel->fieldValue("ID_CTE"));
                conferencia = true;
            } else {
                U_KALDO::InsereClausulaIn(25, sel->fieldValue("ID_CTE"));
                digitados = true;
            }
        }
        if (!dactes.empty()) abrirDocumento(U_KALDO::MesclaPDF(dactes, nomeMesclado("Dactes")));
    } catch (const std::exception&) {
        // the preview stops quietly, as the CT-e print road always did
    }
    habilitarBotoes(true, false);
    paginaDacte_ = 0;
    // One query serves both previews, so it is reopened with its own manual value before each: 0
    // for DacteConferencia, 1 for ppRCT. paginaDacte_ goes back to zero each time, and an empty
    // result opens no window.
    auto mostra = [this](int manual, report::Report& r) {
        Q_DacteConferencia->close();
        Q_DacteConferencia->paramByName("manual").setInteger(manual);
        Q_DacteConferencia->open();
        if (Q_DacteConferencia->isEmpty()) return;
        paginaDacte_ = 0;
        comBotoesDesabilitados([this, &r] {
            TF_Preview preview(this);
            preview.Execute(r);
        });
    };
    if (conferencia) mostra(0, *DacteConferencia);
    if (digitados) mostra(1, *ppRCT);
}

// Downloads the issued notes and opens them as one merged PDF, then previews the others, gathered
// under key 5, in the conference report.
void TF_eDoc::visualizarNFe() {
    U_KALDO::LimpaClausulaIn(5);
    habilitarBotoes(false, false);
    // Declared outside the try because the conference step after it needs the selection; it stays
    // null when selecionarNFe throws, and the method then ends after restoring the buttons.
    data::Query* sel = nullptr;
    try {
        sel = selecionarNFe();
        if (sel->isEmpty()) {
            ui::messageDlg("Nenhum Documento Selecionado para ser Impresso!", MsgType::Warning, ui::Buttons_OK);
            habilitarBotoes(true, false);
            return;
        }
        definirImpressaoUnidadeTributada();
        std::vector<std::string> sDanfes;
        exibirLog("Buscando documentos eletrônicos...");
        for (sel->first(); !sel->eof(); sel->next()) {
            if (sel->fieldByName("SITUACAO").asString() == "A" || sel->fieldByName("FORMA_EMISSAO").asInteger() != 1) {
                std::string chave = sel->fieldByName("CHAVE_ACESSO").asString();
                exibirLog("Realizando download da NF-e " + sel->fieldByName("NUMERO_DOCUMENTO").asString() + " ...");
                try {
                    sDanfes.push_back(baixarPdf("/ManagerAPIWeb/nfe/imprime?ChaveNota=" + edoc::chaveNaUrl(chave) +
                                                    "&url=1&ModoImpressao=PDF",
                                                edoc::arquivoDaChave(GetNomeDiretorioTemp(), chave)));
                } catch (const std::exception& e) {
                    exibirLog(e.what(), ui::clRed);
                }
            } else {
                U_KALDO::InsereClausulaIn(5, sel->fieldValue("ID_NOTA_FISCAL"));
            }
            ui::processMessages();
        }
        if (!sDanfes.empty()) {
            exibirLog("Donwload realizado com sucesso, abrindo arquivo ...");
            abrirDocumento(U_KALDO::MesclaPDF(sDanfes, nomeMesclado("Danfe")));
        }
    } catch (const std::exception& e) {
        exibirLog(e.what(), ui::clRed);
    }
    habilitarBotoes(true, false);
    if (!sel) return;
    Q_DanfeConferencia->close();
    Q_DanfeConferencia->open();
    if (Q_DanfeConferencia->isEmpty()) return;
    sel->last();
    bool cancelada = sel->fieldByName("SITUACAO").asString() == "C";
    // State C with NFE_TARJA_CANCELADA 0 ends in the warning; with 1 the preview opens under the
    // title "Documento Cancelado".
    if (cancelada && sel->fieldByName("NFE_TARJA_CANCELADA").asInteger() == 0) {
        ui::messageDlg("ATENÇÃO! Somente é permitido visualizar uma nota que não esteja cancelada!", MsgType::Warning,
                       ui::Buttons_OK);
        return;
    }
    titulosConferencia(cancelada);
    comBotoesDesabilitados([this] {
        TF_Preview preview(this);
        preview.Execute(*Relatorio);
    });
}

void TF_eDoc::visualizarNFSe() {
    U_KALDO::LimpaClausulaIn(5);
    habilitarBotoes(false, false);
    data::Query* sel = nullptr;
    try {
        // Called for what it does to the selection; its result is dropped, and the rows come from
        // Q_NFSeSelecionada, reopened after it. sel is assigned last, so a failure in any of these
        // steps leaves it null and skips the conference.
        selecionarNFe();
        Q_NFSeSelecionada->close();
        Q_NFSeSelecionada->open();
        sel = Q_NFSeSelecionada;
        if (sel->isEmpty()) {
            ui::messageDlg("Nenhum Documento Selecionado para ser Impresso!", MsgType::Warning, ui::Buttons_OK);
            habilitarBotoes(true, false);
            return;
        }
        std::vector<std::string> arquivos;
        for (sel->first(); !sel->eof(); sel->next()) {
            if (sel->fieldByName("SITUACAO").asString() == "A" || sel->fieldByName("FORMA_EMISSAO").asInteger() != 1) {
                try {
                    arquivos.push_back(baixarPdfNFSe(*sel));
                } catch (const std::exception& e) {
                    exibirLog(e.what(), ui::clRed);
                }
            } else {
                U_KALDO::InsereClausulaIn(5, sel->fieldValue("ID_NOTA_FISCAL"));
            }
        }
        if (!arquivos.empty()) abrirDocumento(U_KALDO::MesclaPDF(arquivos, nomeMesclado("Danfe")));
    } catch (const std::exception& e) {
        exibirLog(e.what(), ui::clRed);
    }
    habilitarBotoes(true, false);
    if (!sel) return;
    Q_DanfeConferenciaNFSe->close();
    Q_DanfeConferenciaNFSe->open();
    if (Q_DanfeConferenciaNFSe->isEmpty()) return;
    sel->last();
    Q_DanfeConferenciaNFSe->last();
    if (sel->fieldByName("NFE_TARJA_CANCELADA").asInteger() == 0 &&
        Q_DanfeConferenciaNFSe->fieldByName("SITUACAO").asString() == "C") {
        ui::messageDlg("ATENÇÃO! Somente é permitido visualizar uma nota que não esteja cancelada!", MsgType::Warning,
                       ui::Buttons_OK);
        return;
    }
    comBotoesDesabilitados([this] {
        TF_Preview preview(this);
        preview.Execute(*RelatorioNFSe);
    });
}

// Received notes ---------------------------------------------------------------------

void TF_eDoc::processarNotaDestinada() {
    // Works on the current row alone; the caller sets vTipo first. Visualizar and Imprimir go to
    // the manager for NFE and CTE, and Exportar saves the stored XML.
    data::Query& q = *Q_NotasDestinadas;
    RichProgresso->clear();
    // Trimmed and put in capitals, so " nfe" counts as NFE. For viewing or printing, any other
    // kind falls through to the vTipo test further down and returns without a message.
    std::string especie = rtl::upper(rtl::trim(q.fieldByName("ESPECIE").asString()));
    std::string chave = q.fieldByName("CHAVE_ACESSO").asString();
    std::string numero = q.fieldByName("NUMERO_DOCUMENTO").asString();
    if ((vTipo == "Visualizar" || vTipo == "Imprimir") && (especie == "NFE" || especie == "CTE")) {
        bool nfe = especie == "NFE";
        exibirLog(nfe ? "Buscando documento eletrônico..." : "Buscando documento eletrônico...");
        exibirLog((nfe ? "Realizando download da NF-e " : "Realizando download da CT-e ") + numero + " ...");
        std::string tipo = nfe ? "nfe" : "cte";
        if (vTipo == "Visualizar") {
            // The reply is either the address of the PDF or an error text. A text containing
            // "exception", in capitals or not, is logged and ends the work before it can be used
            // as an address.
            std::string retorno = manager_.get("/ManagerAPIWeb/" + tipo + "/imprime?ChaveNota=" + edoc::chaveNaUrl(chave) +
                                               (nfe ? "&url=1&ModoImpressao=PDF" : "&url=1"));
            if (rtl::upper(retorno).find("EXCEPTION") != std::string::npos) {
                exibirLog(retorno, ui::clRed);
                throw rtl::Abort();
            }
            std::string arquivo = edoc::arquivoDaChave(GetNomeDiretorioTemp(), chave);
            manager_.baixar(retorno, arquivo);
            exibirLog("Donwload realizado com sucesso, abrindo arquivo ...", ui::clGreen);
            abrirDocumento(U_KALDO::MesclaPDF({arquivo}, nomeMesclado(nfe ? "Danfe" : "Dactes")));
        } else {
            // The CT-e request leaves Impressora empty, as in imprimeFacade, while the NF-e
            // request names the printer chosen in the console.
            std::string caminho = nfe ? "/ManagerAPIWeb/nfe/imprime?ChaveNota=" + edoc::chaveNaUrl(chave) + "&Impressora=" +
                                            Rotinas::CodificaURL(impressoraEdocSelecionada()) +
                                            "&ModoImpressao=Impressora&quantidade=1&Url=0"
                                      : "/ManagerAPIWeb/cte/imprime?ChaveNota=" + edoc::chaveNaUrl(chave) +
                                            "&Url=2&Impressora=&ModoImpressao=impressora&quantidade=1";
            std::string retorno = manager_.get(caminho);
            if (rtl::upper(retorno).find("EXCEPTION") != std::string::npos) {
                exibirLog(retorno, ui::clRed);
                throw rtl::Abort();
            }
            ui::messageDlg("Documento impresso na impressora padrão!", MsgType::Information, ui::Buttons_OK);
        }
        return;
    }
    if (vTipo != "Exportar") return;
    Q_XMLMDeExportados->close();
    Q_XMLMDeExportados->paramByName("chave").setString(chave);
    Q_XMLMDeExportados->open();
    // Reached for any ESPECIE when vTipo is Exportar. No row for the key means there is no XML to
    // save yet, which is logged rather than raised.
    if (Q_XMLMDeExportados->isEmpty()) {
        exibirLog("Documento eletrônico ainda não disponibilizado pela Sefaz...", ui::clRed);
        return;
    }
    ui::SaveDialog salvar(this);
    salvar.filter = "Xml Files (.xml)|.xml";
    // The suggested name goes through NomeArquivoValido because it comes from stored data; the
    // user may change it in the dialog, and the path chosen there is what writeFile gets.
    // Cancelling writes nothing.
    salvar.fileName = U_KALDO::NomeArquivoValido(Q_XMLMDeExportados->fieldByName("ARQUIVO_ZIP_NOME").asString()) + ".xml";
    if (!salvar.execute()) return;
    files::writeFile(salvar.fileName, Q_XMLMDeExportados->fieldByName("ARQUIVO_XML").asBlob());
    exibirLog("Documento eletrônico salvo na pasta selecionada...", ui::clGreen);
}
