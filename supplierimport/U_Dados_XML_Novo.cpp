/*
 * Runs the dialog that obtains a supplier document's XML and opens the import form that fits its
 * layout version. ImportaXML is the way in: it loads the company's connection settings, sets up
 * the HTTP client and shows the dialog. The import button then reads a CT-e from a file or a
 * searched folder, or fetches an NF-e by its access key; both paths meet in inicializaDePara and
 * end in mostra. After a folder search the file's path and text stay in members, from which
 * moverXML later makes the backup.
 */
#include "supplierimport/U_Dados_XML_Novo.h"

#include "supplierimport/RegrasLancamento.h"

#include <algorithm>
#include <memory>

#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/net/Http.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "purchases/DocumentoRecebido.h"
#include "purchases/Importacao.h"
#include "purchases/JanelaNotaEntrada.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V2_Novo.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

using data::Value;
namespace fs = std::filesystem;

// Refers to the dialog constructed last, or to nothing once that one is destroyed.
TF_Dados_XML_Novo* F_Dados_XML_Novo = nullptr;

namespace {

// Registry key of the remembered paths: "caminho" holds the document path or search folder,
// "caminhoBackup" the folder for the moved files.
const char* const kChave = "Software\\Varquel\\preferencias\\NotaEntradaImportacaoXML";

// Any extension counts: "nota" becomes "nota.xml", while "nota.txt" stays as it is.
std::string comExtensao(const std::string& nome) {
    return fs::path(nome).has_extension() ? nome : nome + ".xml";
}

void aviso(const std::string& t) { ui::messageDlg(t, ui::MsgType::Warning, ui::Buttons_OK); }

} // namespace

// Builds the controls in their NF-e state, with the folder controls and the file button hidden and
// the import type disabled. The handlers are attached after the controls exist, because they reach
// several of them at once.
TF_Dados_XML_Novo::TF_Dados_XML_Novo(ui::Component* owner) : TF_Single_Form5(owner) {
    setName("F_Dados_XML_Novo");
    setCaption("Dados XML");
    setKeyPreview(true);
    RGPTIPO = create<ui::RadioGroup>("RGPTIPO", this, "Tipo Documento");
    RGPTIPO->setItems({"NFe", "CTe"});
    RGPTIPO->setItemIndex(0);
    RGTipoImportacao = create<ui::RadioGroup>("RGTipoImportacao", this, "Tipo Importação");
    RGTipoImportacao->setItems({"Arquivo", "Pasta"});
    RGTipoImportacao->setItemIndex(0);
    RGTipoImportacao->setEnabled(false);
    lblComando = create<ui::Label>("lblComando", this, "Chave de Acesso");
    edt_ChaveAcesso = create<ui::Edit>("edt_ChaveAcesso", this);
    edt_ChaveAcesso->setMaxLength(44);
    b_arquivo = create<ui::Button>("b_arquivo", this, "...");
    b_arquivo->setVisible(false);
    btnImportacaoPasta = create<ui::Button>("btnImportacaoPasta", this, "...");
    btnImportacaoPasta->setVisible(false);
    lblChaveAcesso = create<ui::Label>("lblChaveAcesso", this, "Chave de Acesso");
    edtChaveAcesso = create<ui::Edit>("edtChaveAcesso", this);
    edtChaveAcesso->setMaxLength(44);
    lblCaminhoBackup = create<ui::Label>("lblCaminhoBackup", this, "Mover para");
    edtCaminhoBackup = create<ui::Edit>("edtCaminhoBackup", this);
    edtCaminhoBackup->setMaxLength(44);
    btnCaminhoBackup = create<ui::Button>("btnCaminhoBackup", this, "...");
    // These start hidden together, and mostraPasta later switches them together.
    for (ui::Control* c : std::initializer_list<ui::Control*>{lblChaveAcesso, edtChaveAcesso, lblCaminhoBackup,
                                                              edtCaminhoBackup, btnCaminhoBackup})
        c->setVisible(false);
    B_Importa = create<ui::Button>("B_Importa", ToolBar1, "&Importa");
    B_Importa->setHint("Importar arquivo");
    Importar1 = PopupMenu3->addItem("Importar1", "Importa");
    OpenDialog1 = create<ui::OpenDialog>("OpenDialog1");
    OpenDialog1->filter = "xml|*.xml";
    FolderDialog1 = create<ui::FolderDialog>("FolderDialog1");
    FolderDialog1->title = "Selecione uma pasta";

    RGPTIPO->onClick = [this] { rdgTipoDocumentoClick(); };
    RGTipoImportacao->onClick = [this] { RGTipoImportacaoClick(); };
    edt_ChaveAcesso->onExit = [this] { edt_ChaveAcessoExit(); };
    edtCaminhoBackup->onExit = [this] { edtCaminhoBackupExit(); };
    b_arquivo->onClick = [this] { b_arquivoClick(); };
    btnImportacaoPasta->onClick = [this] { escolhePasta(edt_ChaveAcesso, "caminho"); };
    btnCaminhoBackup->onClick = [this] { escolhePasta(edtCaminhoBackup, "caminhoBackup"); };
    B_Importa->onClick = [this] { B_ImportaClick(); };
    Importar1->onClick = [this] { B_ImportaClick(); };
    // Makes a key handler that turns F3 into a click on the given button. The button is tested for
    // visibility so that the key does nothing in a mode that hides it. The pointer is captured by
    // value, since the handler outlives this constructor.
    auto f3 = [this](ui::Button* b) {
        return [b](int& k, ui::ShiftState) {
            if (k == ui::key::F3 && b->visible()) b->click();
        };
    };
    edt_ChaveAcesso->onKeyDown = f3(b_arquivo);
    edtChaveAcesso->onKeyDown = f3(b_arquivo);
    edtCaminhoBackup->onKeyDown = f3(btnCaminhoBackup);
    onKeyDown = [this](int& k, ui::ShiftState s) { FormKeyDown(k, s); };
    // Assigning onShow replaces the handler already there, so the earlier one is kept and run
    // first.
    auto baseShow = onShow;
    onShow = [this, baseShow] {
        if (baseShow) baseShow();
        FormShow();
    };
    F_Dados_XML_Novo = this;
    created();
}

TF_Dados_XML_Novo::~TF_Dados_XML_Novo() {
    // Another dialog may have taken over the global since; clearing it without this test would
    // lose that one.
    if (F_Dados_XML_Novo == this) F_Dados_XML_Novo = nullptr;
}

void TF_Dados_XML_Novo::FormShow() {
    // Developer mode does not survive a new showing of the dialog, so NF-e documents come from the
    // server again until it is switched on.
    vAtivaModoDesenvolvedor = false;
    setCaption("Dados XML");
    if (edt_ChaveAcesso->canFocus()) edt_ChaveAcesso->setFocus();
}

void TF_Dados_XML_Novo::FormKeyDown(int& key, ui::ShiftState shift) {
    // Exactly Ctrl+Shift+M toggles the mode; with a further modifier the comparison fails. While
    // the mode is on, importaNFe reads a file instead of calling the server.
    if (key != 'M' || shift != (ui::ssCtrl | ui::ssShift)) return;
    vAtivaModoDesenvolvedor = !vAtivaModoDesenvolvedor;
    setCaption(vAtivaModoDesenvolvedor ? "Dados XML - Modo Desenvolvedor Ativado" : "Dados XML");
}

// ---------------------------------------------------------------- opening

void TF_Dados_XML_Novo::ImportaXML(const Value& CodigoEmpresa) {
    // Kept because inicializaDePara and confereNFe query by company later, while the dialog is
    // open.
    codEmpresa = CodigoEmpresa;
    auto q = U_KALDO::detail::abre(
        {"/*PRG# 1755*/ SELECT P.XML_HOST, P.XML_PORTA, P.XML_GRUPO, P.XML_USUARIO, P.XML_SENHA, P.EDOC_DELIMITADOR,",
         "       P.IDENTIFICACAO_AMBIENTE_NFE, E.CGC CNPJ",
         "  FROM KALDO_NFE.PARAMETROS P JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
         " WHERE P.CODIGO_EMPRESA = :codigo_empresa"},
        {{"codigo_empresa", CodigoEmpresa}});
    // With no parameter row each column reads as null, so the required-field check below stops
    // with its own message before any field is read from an empty result.
    auto campo = [&q](const char* c) { return q->isEmpty() ? Value() : q->fieldByName(c).value(); };
    const std::pair<const char*, const char*> exigidos[] = {
        {"XML_HOST", "Atenção! Host não configurado!"},         {"XML_PORTA", "Atenção! Porta não configurada!"},
        {"XML_GRUPO", "Atenção! Grupo não configurado!"},       {"XML_USUARIO", "Atenção! Usuario não configurado!"},
        {"XML_SENHA", "Atenção! Senha não configurada!"},       {"EDOC_DELIMITADOR", "Atenção! Delimitador não configurado!"}};
    // The checks follow the order of the array and stop at the first missing setting, so the user
    // sees one message at a time and the dialog does not open.
    for (auto [c, m] : exigidos)
        if (campo(c).isNull()) throw rtl::Exception(m);
    auto texto = [&campo](const char* c) { return data::valueAsString(campo(c)); };
    delimitador = texto("EDOC_DELIMITADOR");
    ambiente = texto("IDENTIFICACAO_AMBIENTE_NFE");
    const std::string host = rtl::trim(texto("XML_HOST"));
    ServerURL = (host.substr(0, 4) != "http" ? "http://" + host : host) + ":" + texto("XML_PORTA");
    grupo_ = texto("XML_GRUPO");
    // The stored CNPJ may carry punctuation; the requests use its digits only.
    cnpj_ = rtl::digitsOnly(texto("CNPJ"));
    IdHTTP1.configura(ServerURL, cnpj_, grupo_, texto("XML_USUARIO"), texto("XML_SENHA"));
    RGPTIPO->setItemIndex(0);
    // The call blocks until the dialog closes, so whatever its buttons rely on has to be set
    // before it.
    showModal();
}

// ---------------------------------------------------------------- control states

void TF_Dados_XML_Novo::mostraPasta(bool mostra) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{lblChaveAcesso, edtChaveAcesso, lblCaminhoBackup,
                                                              edtCaminhoBackup, btnCaminhoBackup, btnImportacaoPasta})
        c->setVisible(mostra);
    // The file button is the opposite of the folder controls, so the two ways of picking are not
    // offered together.
    b_arquivo->setVisible(!mostra);
}

// Sets captions, visibility and contents for the chosen document type. A CT-e in folder mode gets
// its remembered paths back; the other cases start with an empty field.
void TF_Dados_XML_Novo::rdgTipoDocumentoClick() {
    if (cte()) {
        lblComando->setCaption("Arquivo XML");
        b_arquivo->setVisible(true);
        RGTipoImportacao->setEnabled(true);
        if (pasta()) {
            mostraPasta(true);
            edt_ChaveAcesso->setText(carregarRegistro("caminho"));
            edtCaminhoBackup->setText(carregarRegistro("caminhoBackup"));
        } else {
            mostraPasta(false);
            edt_ChaveAcesso->setText("");
        }
    } else {
        lblComando->setCaption("Chave de Acesso");
        mostraPasta(false);
        // Has to follow mostraPasta(false), which has just made this button visible; an NF-e is
        // asked for by key and has no file to pick.
        b_arquivo->setVisible(false);
        RGTipoImportacao->setEnabled(false);
        edt_ChaveAcesso->setText("");
    }
    // A key typed for the former choice is dropped whichever branch ran.
    edtChaveAcesso->setText("");
}

void TF_Dados_XML_Novo::RGTipoImportacaoClick() {
    if (pasta()) {
        lblComando->setCaption("Caminho");
        mostraPasta(true);
        edt_ChaveAcesso->setText(carregarRegistro("caminho"));
        edtCaminhoBackup->setText(carregarRegistro("caminhoBackup"));
    } else {
        // Going back to file mode leaves the caption to the document-type handler, which holds the
        // texts for both types.
        rdgTipoDocumentoClick();
        mostraPasta(false);
        edt_ChaveAcesso->setText("");
    }
    edtChaveAcesso->setText("");
}

void TF_Dados_XML_Novo::edt_ChaveAcessoExit() {
    // Only CT-e entries are remembered; an NF-e key in the same field is neither completed nor
    // saved.
    if (edt_ChaveAcesso->text().empty() || !cte()) return;
    // In folder mode the text names a directory, which must not gain an ".xml".
    if (!pasta()) edt_ChaveAcesso->setText(comExtensao(edt_ChaveAcesso->text()));
    // File and folder modes share this registry value, so the latest entry replaces the one before
    // it.
    salvarRegistro(edt_ChaveAcesso->text(), "caminho");
}

void TF_Dados_XML_Novo::edtCaminhoBackupExit() {
    if (!edtCaminhoBackup->text().empty() && cte()) salvarRegistro(edtCaminhoBackup->text(), "caminhoBackup");
}

void TF_Dados_XML_Novo::b_arquivoClick() {
    if (!OpenDialog1->execute() || pasta()) return;
    edt_ChaveAcesso->setText(comExtensao(OpenDialog1->fileName));
}

// Serves both folder buttons: campo names the registry value that the picker starts from and that
// receives the choice. Cancelling changes neither the field nor the registry.
void TF_Dados_XML_Novo::escolhePasta(ui::Edit* edit, const char* campo) {
    FolderDialog1->initialDir = carregarRegistro(campo);
    if (!FolderDialog1->execute()) return;
    edit->setText(FolderDialog1->fileName);
    salvarRegistro(FolderDialog1->fileName, campo);
}

// ---------------------------------------------------------------- registry

void TF_Dados_XML_Novo::salvarRegistro(const std::string& valor, const std::string& campo) {
    Registro.writeString(kChave, campo, valor);
}

std::string TF_Dados_XML_Novo::carregarRegistro(const std::string& campo) {
    // A failed read counts as an empty path, so a registry error does not stop the user from
    // switching modes or picking a folder.
    try {
        return Registro.readString(kChave, campo);
    } catch (const std::exception&) {
        return {};
    }
}

// ---------------------------------------------------------------- document

std::string TF_Dados_XML_Novo::retornaVersao(const std::string& retorno) {
    // The selected document type decides which reader is used, not the content of the text.
    return cte() ? purchases::VersaoXMLCTe(retorno) : purchases::VersaoXMLNFe(retorno);
}

// The server can answer with an error text in place of the XML. A text containing "exception" in
// any letter case is raised as an error; anything else returns without effect.
void TF_Dados_XML_Novo::validaRetorno(const std::string& retorno) {
    const std::string maiusculo = rtl::upper(retorno);
    if (maiusculo.find("EXCEPTION") == std::string::npos) return;
    if (maiusculo.find("ESPDMANNFEHANDLENOTFOUNDEXCEPTION") != std::string::npos) {
        const std::string m =
            "Nota Fiscal não encontrada! \r\nPor favor, verifique estes passos:\r\n\r\n1) Integridade do XML ( Pode estar "
            "corrompido).\r\n2) Está salvo em formato ANSI.\r\nCaso afirmativo siga os seguintes passos:\r\n1) Descarte o "
            "XML enviado pelo fornecedor.\r\n2) Efetue o download do XML no site da receita federal utilizando a chave de "
            "acesso da nota e o Certificado Digital.\r\n3) Salve em formato ANSI.\r\n4) Importe novamente na pasta do "
            "edoc.\r\n5) Tente novamente.";
        aviso(m);
        throw rtl::Exception(m);
    }
    std::string resto = retorno;
    // Drops up to two leading fields to reach the message: with ";" as delimiter, "a;b;falha"
    // leaves "falha", and so does "a;falha". An empty delimiter is excluded because find would
    // match it at position 0 without advancing.
    for (int i = 0; i < 2 && !delimitador.empty(); ++i) {
        auto p = resto.find(delimitador);
        if (p != std::string::npos) resto = resto.substr(p + delimitador.size());
    }
    throw rtl::Exception(resto);
}

// Creates the form for the document's layout, fills it from the XML and hands ownership to the
// caller as a raw pointer. Until the final release the unique_ptr holds it, so an exception while
// filling destroys the form.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* TF_Dados_XML_Novo::inicializaDePara(const std::string& sXML,
                                                                            const std::string& sEspecie) {
    const std::string versao = retornaVersao(sXML);
    const bool nfe = sEspecie == "NFE";
    // the layout's version chooses the form's generation
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> f;
    // NF-e 2.00 and CT-e 1.04 open V1. NF-e 3.10 opens V2, as does a CT-e other than 1.04, 3.00
    // and 4.00; what remains opens V3. The fallbacks therefore differ: an unexpected CT-e version
    // ends in V2, an unexpected NF-e version in V3, though importaNFe lets only three versions
    // through.
    if (nfe ? versao == "2.00" : versao == "1.04") f = std::make_unique<TF_Nota_Entrada_DE_PARA_Produtos>(this);
    else if (nfe ? versao == "3.10" : versao != "3.00" && versao != "4.00")
        f = std::make_unique<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>(this);
    else f = std::make_unique<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(this);
    f->CodigoEmpresa = data::valueAsFloat(codEmpresa);
    if (f->politica.geracao != supplierimport::Geracao::V1)
        f->UfEmpresa = data::valueAsString(U_KALDO::detail::valor(
            {"/*PRG# 1755*/ SELECT UF FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :codigo"}, {{"codigo", codEmpresa}}));
    // For an NF-e the main field holds the key, for a folder search the second field does. With a
    // single CT-e file the main field holds a path, so the key stays empty.
    f->nChaveAcesso = nfe ? edt_ChaveAcesso->text() : pasta() ? edtChaveAcesso->text() : std::string();
    f->nEspecie = sEspecie;
    // the DANFE preview goes to the manager the dialog reaches, with its headers and credentials
    f->conexaoEDoc = &IdHTTP1;
    // ExecutaWS receives only the document kind, so the XML and the other fields of the form are
    // set before the call.
    f->XMLDocument1.XML = sXML;
    f->ExecutaWS(sEspecie);
    return f.release();
}

void TF_Dados_XML_Novo::mostra(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* f) {
    ui::Released<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> forma(f);
    forma->showModal();
    if (edt_ChaveAcesso->canFocus()) edt_ChaveAcesso->setFocus();
}

// ---------------------------------------------------------------- import

void TF_Dados_XML_Novo::B_ImportaClick() {
    // Blanks alone count as empty, and the message names what the current mode expects: a key, a
    // folder or a file.
    if (rtl::trim(edt_ChaveAcesso->text()).empty()) {
        aviso(!cte() ? "É necessário informar uma chave de acesso! Por favor Verifique!"
              : pasta() ? "É necessário informar o caminho! Por favor Verifique!"
                        : "É necessário informar um arquivo XML CTe válido! Por favor Verifique!");
        return;
    }
    if (cte()) importaCTe();
    else importaNFe();
}

// Gets the text from the folder or the single file, then builds and shows the form. Each handled
// failure shows a message and returns, leaving the dialog open for another try.
void TF_Dados_XML_Novo::importaCTe() {
    std::string xml;
    if (pasta()) {
        // Shows the reason and puts the cursor in the key field; used where the key itself is at
        // fault.
        auto recusa = [this](const char* m) {
            aviso(m);
            edtChaveAcesso->setFocus();
        };
        if (edtCaminhoBackup->text().empty()) {
            aviso("É necessário informar o caminho de backup dos arquivos! Por favor Verifique!");
            edtCaminhoBackup->setFocus();
            return;
        }
        if (edtChaveAcesso->text().empty()) return recusa("É necessário informar a chave a ser localizada! Por favor Verifique!");
        // An access key has 44 characters; the length is checked before the folder is searched, so
        // a partial key cannot match several documents.
        if (rtl::length(edtChaveAcesso->text()) != 44) return recusa("Informe uma chave válida! Por favor Verifique!");
        // Every matching file in name order (the extension in any case, as the plant's file
        // system has it); the last one wins.
        std::vector<fs::path> achados;
        // With an error code, a folder that cannot be opened gives an empty loop instead of an
        // exception, and the user gets the not-found message below.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(edt_ChaveAcesso->text(), ec)) {
            const std::string nome = e.path().filename().string();
            // The key may stand anywhere in the file name, so prefixes and suffixes around it do
            // no harm; directories are passed over even when their name fits.
            if (e.is_regular_file() && rtl::sameText(e.path().extension().string(), ".xml") && nome.find(edtChaveAcesso->text()) != std::string::npos)
                achados.push_back(e.path());
        }
        // The order in which a directory is listed is unspecified; sorting makes back() pick the
        // same file on each run.
        std::sort(achados.begin(), achados.end());
        if (achados.empty()) {
            aviso("Arquivo xml não encontrado!");
            return;
        }
        fs::create_directories(edtCaminhoBackup->text(), ec);
        // moverXML works from these members, so later edits in the fields do not change where the
        // backup of this document goes.
        CaminhoChaveAcesso = edt_ChaveAcesso->text();
        CaminhoChaveAcessoBackup = edtCaminhoBackup->text();
        arquivoEncontrado = achados.back();
        try {
            // The text is also kept in documentoImportado, because moverXML writes the backup from
            // it without reading the file again.
            xml = documentoImportado = purchases::LeArquivoDocumento(arquivoEncontrado);
        } catch (const std::exception& e) {
            ui::messageBox(e.what(), "Erro ao Recuperar XML do Cte! ", ui::MsgType::Error);
            return;
        }
    } else {
        // Repeats the completion done on leaving the field, so the import does not depend on the
        // field having lost focus.
        const std::string arquivo = comExtensao(edt_ChaveAcesso->text());
        edt_ChaveAcesso->setText(arquivo);
        // A folder path fails this test just like a missing file.
        if (!fs::is_regular_file(arquivo)) {
            ui::messageDlg("Arquivo Inexistente !", ui::MsgType::Error, ui::Buttons_OK);
            edt_ChaveAcesso->setFocus();
            return;
        }
        try {
            xml = purchases::LeArquivoDocumento(arquivo);
        } catch (const std::exception& e) {
            ui::messageBox(e.what(), "Erro ao Recuperar XML do Cte! ", ui::MsgType::Error);
            return;
        }
    }
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* f = nullptr;
    try {
        f = inicializaDePara(xml, "CTE");
    } catch (const std::exception& e) {
        ui::messageBox(e.what(), "Erro ao Recuperar XML do Cte! ", ui::MsgType::Error);
        return;
    }
    // Shown outside the try block, so an exception raised while the form is open is not reported
    // as a failure to read the XML.
    if (f) mostra(f);
}

// Fetches the document, checks the answer and its version, builds the form and opens it only when
// confereNFe accepts the document.
void TF_Dados_XML_Novo::importaNFe() {
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* f = nullptr;
    try {
        const std::string chave = edt_ChaveAcesso->text();
        // In developer mode the key field is taken as a file name and the server is not asked.
        // Otherwise the values go into the query percent-encoded, so reserved characters cannot
        // break it up.
        std::string texto = vAtivaModoDesenvolvedor
                                ? purchases::LeArquivoDocumento(comExtensao(chave))
                                : IdHTTP1.busca("/ManagerAPIWeb/nfe/xml?ChaveNota=" + net::urlEncode(chave) +
                                                "&encode=true&grupo=" + net::urlEncode(grupo_) +
                                                "&cnpj=" + net::urlEncode(cnpj_));
        // Every "|" goes before anything reads the text, so the checks and the form work on the
        // same content.
        texto.erase(std::remove(texto.begin(), texto.end(), '|'), texto.end());
        // Comes before the version is read, so a server error is reported with its own text and
        // not as an unsupported layout.
        validaRetorno(texto);
        const std::string versao = retornaVersao(texto);
        if (versao != "2.00" && versao != "3.10" && versao != "4.00") {
            aviso("Versão de XML não suportada! Apenas permitida versão 2.00, 3.10 e 4.00 do layout da NFe!");
            return;
        }
        f = inicializaDePara(texto, "NFE");
    } catch (const std::exception& e) {
        ui::messageBox(e.what(), "Erro ao importar XML", ui::MsgType::Error);
        return;
    }
    if (!f) return;
    // Owns the form while confereNFe decides: a refusal destroys it on return, an acceptance
    // passes it on through release.
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> guarda(f);
    if (!confereNFe(*f)) return;
    mostra(guarda.release());
}

// Makes the checks that need the document already read, in order: key already booked, recipient,
// supplier. Each refusal shows its own message and returns false; on success the supplier's code
// is stored in the form.
bool TF_Dados_XML_Novo::confereNFe(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) {
    if (auto recusa = purchases::ChaveJaCadastrada(codEmpresa, edt_ChaveAcesso->text())) {
        ui::messageDlg(*recusa, ui::MsgType::Error, ui::Buttons_OK);
        return false;
    }
    const std::string cgc = data::valueAsString(U_KALDO::detail::valor(
        {"/*PRG# 1755*/ SELECT CGC FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :empresa"}, {{"empresa", codEmpresa}}));
    // A recipient that differs from the company is refused only when ambiente is "1"; with another
    // value the import goes on.
    if (!purchases::DocumentoDaEmpresa(cgc, f.CNPJDestinatario) && ambiente == "1") {
        ui::messageBox("CNPJ do Destinatário da Nota não confere com a Empresa selecionada.", "Erro", ui::MsgType::Error);
        return false;
    }
    // Finds the supplier by the issuer's CNPJ. Should several share it, the ordering puts the
    // lowest code first.
    Value fornecedor = U_KALDO::detail::valor(
        {"/*PRG# 1755*/ SELECT F.CODIGO_FORNECEDOR FROM KALDO_MAT.FORNECEDOR F",
         "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE",
         " WHERE E.CPF_CNPJ = :cnpj ORDER BY F.CODIGO_FORNECEDOR"},
        {{"cnpj", Value(f.CNPJEmitente)}});
    if (fornecedor.isNull()) {
        ui::messageBox("Fornecedor não cadastrado", "Importação XML", ui::MsgType::Information);
        return false;
    }
    // Set only after the null test, so the form is not shown without a registered supplier.
    f.codigo_fornecedor = data::valueAsFloat(fornecedor);
    return true;
}

// ---------------------------------------------------------------- backup

void TF_Dados_XML_Novo::moverXML() {
    // Acts only for a CT-e in folder mode with a file found; in other modes the user's file stays
    // where it is.
    if (!cte() || !pasta() || arquivoEncontrado.empty()) return;
    std::error_code ec;
    // The path is not cleared after a move, so this test makes a second call for the same document
    // do nothing.
    if (!fs::is_regular_file(arquivoEncontrado, ec)) return;
    // The copy is written before the original is removed, so an exception while writing leaves the
    // original in place. Writing the text anew also works when the backup folder is on another
    // drive, where a rename could fail.
    files::writeTextFile(fs::path(CaminhoChaveAcessoBackup) / arquivoEncontrado.filename(), documentoImportado);
    // With the error code, a file that cannot be removed raises nothing; it then remains beside
    // its backup.
    fs::remove(arquivoEncontrado, ec);
}
