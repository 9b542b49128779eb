/*
 * Queues e-mail notifications as database rows, attachments included, and provides the form where
 * a user writes one message for many recipients. gerenciarNotificacoes prepares the form: it
 * stores the process, table and company, then fills the sender list and the recipient grid. On
 * sending, the ticked grid rows become a list of notifications that is validated, has its
 * addresses remembered per entity, and goes to notificar, which inserts and commits each one. The
 * attachment list and the entity list held by the form link these steps. Rows are written with
 * ENVIADO 0; no mail leaves from here.
 */
#include "integrations/U_Notify.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/files/Shell.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

// The address pieces of a recipient text: before each ";" and after the last one.
std::vector<std::string> enderecos(const std::string& texto) {
    std::vector<std::string> r;
    size_t i = 0;
    for (size_t p; (p = texto.find(';', i)) != std::string::npos; i = p + 1) r.push_back(texto.substr(i, p - i));
    r.push_back(texto.substr(i));
    return r;
}

// An attachment with entity 0 goes to every recipient. The exact comparison of doubles works
// because ids are whole numbers that are copied, not calculated.
bool aplicaA(const TAnexo& a, double entidade) { return a.idEntidade == 0 || a.idEntidade == entidade; }

} // namespace

namespace integrations {

// The id is drawn before the insert, so that it can be returned and used as the parent key of the
// attachments. Nothing is committed here: the transaction belongs to the caller.
std::int64_t InsereNotificacao(const TNotificacoes& n) {
    const std::int64_t id = U_KALDO::ProximoSequencial("KALDO.SQ_NOTIFICACAO");
    data::Query q;
    // Only the choice of date expression is joined into the SQL; the values travel as parameters.
    // TRUNC(SYSDATE) stores the day at midnight, SYSDATE keeps the time. USER is the database
    // session's user, not a value taken from the notification.
    q.sql = {"INSERT INTO KALDO.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, USUARIO_CRIACAO, TIPO,",
             "       REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA)",
             std::string("VALUES (:id, :processo, ") + (n.criadaNoDia ? "TRUNC(SYSDATE)" : "SYSDATE") +
                 ", TRIM(USER), 'E', :remetente, :destinatario, :assunto, :mensagem, 0,",
             "        :tabela, :chave, :empresa)"};
    q.paramByName("id").setInteger(id);
    q.paramByName("processo").setValue(n.idProcesso);
    q.paramByName("remetente").setString(n.remetente);
    q.paramByName("destinatario").setString(n.destinatario);
    q.paramByName("assunto").setString(n.assunto);
    q.paramByName("mensagem").setMemo(n.mensagem);
    q.paramByName("tabela").setString(n.tabela);
    q.paramByName("chave").setString(n.chave);
    q.paramByName("empresa").setValue(n.codigoEmpresa);
    q.execSql();
    return id;
}

// Reads the whole file into memory at the moment of the insert, so the file must still be at its
// path when the notification is queued, not just when it was attached. The parent row must have
// been inserted before, in the same transaction or a committed one.
void InsereAnexoNotificacao(std::int64_t idNotificacao, const TAnexo& anexo) {
    data::Query a;
    a.sql = {"INSERT INTO KALDO.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, NOME_ARQUIVO)",
             "VALUES (KALDO.SQ_NOTIFICACAO_ANEXO.NEXTVAL, :notificacao, :anexo, :nome)"};
    a.paramByName("notificacao").setInteger(idNotificacao);
    a.paramByName("anexo").setBlob(files::readFile(anexo.caminhoArquivo));
    // Without a given name, the last part of the path is stored: "docs/a.pdf" becomes "a.pdf".
    a.paramByName("nome").setString(anexo.nomeArquivo.empty()
                                        ? std::filesystem::path(anexo.caminhoArquivo).filename().string()
                                        : anexo.nomeArquivo);
    a.execSql();
}

// Handles each notification as a unit of its own: fill in the tags, insert the message, insert its
// attachments, commit. A failure in one therefore leaves the earlier ones in the queue and does
// not stop the later ones. An empty list returns false.
bool notificar(const std::vector<TNotificacoes>& pListaNotificacoes) {
    data::Database& db = data::Database::byName("Data_Base");
    bool ok = false;
    for (const TNotificacoes& original : pListaNotificacoes) {
        // Works on a copy, because the tag values and both texts are changed below and the
        // caller's list is const.
        TNotificacoes n = original;
        std::vector<TAnexo> anexos;
        std::string nomes;
        // Keeps the attachments for everyone and those of this entity. Their names are joined for
        // the message text, as in "a.pdf; b.pdf".
        for (const TAnexo& a : n.ListaAnexos)
            if (aplicaA(a, n.Entidade.idEntidade)) {
                anexos.push_back(a);
                nomes += (nomes.empty() ? "" : "; ") + a.nomeArquivo;
            }
        // Must come before the substitution below, which reads the value. It only fills a tag
        // already in the entity's list; without one, the marker stays in the text as written.
        for (TTag& t : n.Entidade.ListaTags)
            if (t.variavel == "<LISTA_ANEXO>") t.valor = nomes;
        n.mensagem = SubstituiVariavelMensagem(n.Entidade.ListaTags, n.mensagem);
        n.assunto = SubstituiVariavelMensagem(n.Entidade.ListaTags, n.assunto);
        // Remembers who opened the transaction, since a failed insert is rolled back only if it
        // was opened here.
        const bool propria = !db.inTransaction();
        if (propria) db.startTransaction();
        std::int64_t id = 0;
        try {
            id = InsereNotificacao(n);
            ok = true;
        } catch (const std::exception& e) {
            // Only the failed insert is undone; a caller's pending work is committed, as the
            // notification's own commit would have done, before the box is shown.
            if (db.inTransaction()) {
                if (propria) db.rollback();
                else db.commit();
            }
            ok = false;
            ui::messageDlg("Erro ao gerar Notificação. Erro: " + std::string(e.what()), MsgType::Error, ui::Buttons_OK);
            // With no parent row there is no id to hang attachments on, so the rest of this pass
            // is skipped.
            continue;
        }
        // The message goes with every attachment that could be read; it is committed either way,
        // and the attachments that failed are told after the commit.
        std::vector<std::string> falhas;
        for (const TAnexo& a : anexos) {
            try {
                InsereAnexoNotificacao(id, a);
                ok = true;
            } catch (const std::exception& e) {
                ok = false;
                falhas.push_back("Erro ao gerar Anexo Notificação. Erro: " + std::string(e.what()));
            }
        }
        // Ends the transaction even when the caller opened it, so a caller cannot roll back its
        // own pending work after this call.
        db.commit();
        // The boxes wait for the user; by now no transaction is left open behind them holding
        // locks.
        for (const std::string& f : falhas) ui::messageDlg(f, MsgType::Error, ui::Buttons_OK);
    }
    return ok;
}

} // namespace integrations

// Tags are replaced one after another in list order, ignoring case, and each pass works on the
// result of the one before. A value that contains the marker of a later tag is therefore expanded
// too: if <A> becomes "see <B>" and <B> follows in the list, <B> is replaced as well.
std::string SubstituiVariavelMensagem(const std::vector<TTag>& ListaTags, const std::string& mensagemOriginal) {
    std::string r = mensagemOriginal;
    for (const TTag& t : ListaTags) r = rtl::stringReplace(r, t.variavel, t.valor, rtl::ReplaceAll | rtl::IgnoreCase);
    return r;
}

// Checks the form of one single address, not whether it exists. A list joined with ";" must be
// split first, because ";" is among the refused characters.
bool validarEmail(const std::string& email) {
    const int n = rtl::length(email);
    if (n < 8) return false;
    if (std::count(email.begin(), email.end(), '@') != 1 || email.find('.') == std::string::npos) return false;
    const char primeiro = email.front(), ultimo = email.back();
    // Besides refusing these ends, this makes the neighbour lookups below valid: with "@" neither
    // first nor last, both a - 1 and a + 1 lie inside the text.
    if (primeiro == '.' || primeiro == '@' || ultimo == '.' || ultimo == '@') return false;
    const size_t a = email.find('@');
    if (email[a - 1] == '.' || email[a + 1] == '.') return false;
    static const char* const kProibidos = "àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*;:/\\|#$%&*§!()][{}<>˜ˆ´ªº+¹²³";
    // The rtl text routines count from 1, and a position of 0 means not found.
    for (int i = 1; i <= rtl::length(kProibidos); ++i)
        if (rtl::pos(rtl::copy(kProibidos, i, 1), email) > 0) return false;
    return true;
}

// The error_code form of file_size does not throw for a file that is missing or cannot be
// examined; the result is then -1, which btnAnexarArquivoClick tests to give up on the file.
std::int64_t TamanhoArquivoBytes(const std::string& arquivo) {
    std::error_code ec;
    auto n = std::filesystem::file_size(arquivo, ec);
    return ec ? -1 : std::int64_t(n);
}

// The limits are strict, so an exact boundary stays in the smaller unit: 1024 is shown in bytes,
// and 1048576 as 1024 Kb. 1536 bytes become 1.5 in Kb. The size -1 of an unreadable file is not
// treated specially, so callers test for it first.
std::string getTamanhoArquivoFormatado(const std::string& Caminho) {
    const double t = double(TamanhoArquivoBytes(Caminho));
    if (t > 1073741824.0) return rtl::formatFloat("#.##", t / 1073741824.0) + " Gb";
    if (t > 1048576.0) return rtl::formatFloat("#.##", t / 1048576.0) + " Mb";
    if (t <= 1024) return rtl::formatFloat("#.##", t) + " bytes";
    return rtl::formatFloat("#.##", t / 1024) + " Kb";
}

TF_Notify::TF_Notify(ui::Component* owner) : TF_Single_Form5(owner) {
    setCaption("Notificação");
    setWidth(820);
    setHeight(640);
    btnEnviar = create<ui::Button>("btnEnviar", ToolBar1, "&Enviar");

    auto* topo = create<ui::Panel>("pnlMensagem", this);
    topo->setAlign(ui::Align::Top);
    topo->setHeight(470);
    create<ui::Label>("lblRemetente", topo, "Remetente")->setBounds(8, 10, 80, 20);
    cmbRemetente = create<ui::ComboBox>("cmbRemetente", topo);
    cmbRemetente->setBounds(90, 8, 400, 22);
    create<ui::Label>("lblAssunto", topo, "Assunto")->setBounds(8, 38, 80, 20);
    edtAssunto = create<ui::Edit>("edtAssunto", topo);
    edtAssunto->setBounds(90, 36, 620, 22);
    btnLocalizarAssunto = create<ui::Button>("btnLocalizarAssunto", topo, "...");
    btnLocalizarAssunto->setBounds(714, 36, 26, 22);
    btnLocalizarAssunto->setHint("Localizar modelo de assunto e mensagem");
    // The height 378 is the one for a form without attachments; gerenciarNotificacoes sets it
    // again or reduces it to 248, so the values have to be changed together.
    meMensagens = create<ui::Memo>("meMensagens", topo);
    meMensagens->setBounds(8, 64, 800, 378);

    // ORDEM puts the default sender of the process ahead of the user's own addresses, so the first
    // item, which gerenciarNotificacoes preselects, is the process default when its row exists.
    // UNION ALL keeps an address that occurs in both parts twice.
    qryRemetente = create<data::Query>("qryRemetente");
    qryRemetente->sql = {"SELECT REMETENTE_DEFAULT, ORDEM FROM (",
                         "  SELECT PN.REMETENTE_DEFAULT, 1 ORDEM FROM KALDO.PROCESSO_NOTIFICACAO PN",
                         "   WHERE PN.ID_PROCESSO_NOTIFICACAO = :ID_PROCESSO",
                         "  UNION ALL",
                         "  SELECT EE.EMAIL REMETENTE_DEFAULT, 2 ORDEM FROM KALDO_RH.FUNCIONARIO F",
                         "    JOIN KALDO_VEN.ENTIDADE_EMAIL EE ON EE.ID_ENTIDADE = F.ID_ENTIDADE",
                         "   WHERE TRIM(F.USERNAME) = TRIM(:USUARIO)) X",
                         " ORDER BY ORDEM"};

    // In-memory table with one row per recipient; SELECIONADO holds 1 for ticked. appendRecord in
    // alimentarGridDestinatario passes its values by position, so the order of these fields must
    // match it.
    qryDestinatario = create<data::MemTable>("qryDestinatario");
    qryDestinatario->addField("SELECIONADO", data::FieldType::Integer);
    qryDestinatario->addField("ID_ENTIDADE", data::FieldType::Float);
    qryDestinatario->addField("CODIGO_CLIENTE", data::FieldType::Float);
    qryDestinatario->addField("RAZAO_SOCIAL", data::FieldType::String, 100);
    qryDestinatario->addField("EMAIL", data::FieldType::Memo);
    qryDestinatario->createTable();
    dsDestinatario = create<data::DataSource>("dsDestinatario", qryDestinatario);
    auto* barraDest = create<ui::Panel>("pnlBotoesDestinatario", this);
    barraDest->setAlign(ui::Align::Top);
    barraDest->setHeight(30);
    btnEmailDestinatario = create<ui::Button>("btnEmailDestinatario", barraDest, "E-mails do Destinatário");
    b_SelecionarTodos = create<ui::Button>("b_SelecionarTodos", barraDest, "Selecionar Todos");
    b_DesmarcarTodos = create<ui::Button>("b_DesmarcarTodos", barraDest, "Desmarcar Todos");
    b_InverterSelecao = create<ui::Button>("b_InverterSelecao", barraDest, "Inverter Seleção");
    grdDestinatario = create<ui::Grid>("grdDestinatario", this);
    grdDestinatario->setAlign(ui::Align::Client);
    grdDestinatario->setDataSource(dsDestinatario);
    ui::GridView* v = grdDestinatario->view();
    v->allowGrouping = false;
    auto* check = v->addColumn("SELECIONADO", " ");
    check->kind = ui::ColumnKind::CheckBox;
    check->width = 30;
    // Code and name are locked, while the tick and the e-mail stay editable. A row may thus still
    // be in edit state when a button is pressed, which is why the handlers post it before they
    // read the table.
    for (auto [campo, titulo, largura] : {std::tuple{"CODIGO_CLIENTE", "Código", 70}, {"RAZAO_SOCIAL", "Razão Social", 260}})
        v->addColumn(campo, titulo)->width = largura, v->columnByFieldName(campo)->readOnly = true;
    auto* email = v->addColumn("EMAIL", "e-mail");
    email->kind = ui::ColumnKind::Memo;
    email->width = 360;

    pnlAnexo = create<ui::Panel>("pnlAnexo", this);
    pnlAnexo->setAlign(ui::Align::Bottom);
    pnlAnexo->setHeight(120);
    btnAnexarArquivo = create<ui::Button>("btnAnexarArquivo", pnlAnexo, "Anexar Arquivo");
    btnRemoverAnexo = create<ui::Button>("btnRemoverAnexo", pnlAnexo, "Remover Anexo");
    // Display copy of listaAnexos, rebuilt by listaAnexos_. Changes belong in the list; the table
    // is only read back for the file name of the current row.
    tbAnexos = create<data::MemTable>("tbAnexos");
    tbAnexos->addField("ARQUIVO", data::FieldType::String, 260);
    tbAnexos->addField("TAMANHO", data::FieldType::String, 30);
    tbAnexos->createTable();
    lvAnexos = create<ui::Grid>("lvAnexos", pnlAnexo);
    lvAnexos->setAlign(ui::Align::Client);
    lvAnexos->setDataSource(create<data::DataSource>("dsAnexos", tbAnexos));
    lvAnexos->view()->readOnly = true;
    lvAnexos->view()->addColumn("ARQUIVO", "Arquivo")->width = 500;
    lvAnexos->view()->addColumn("TAMANHO", "Tamanho")->width = 120;

    btnLocalizarAssunto->onClick = [this] { btnLocalizarAssuntoClick(); };
    btnEmailDestinatario->onClick = [this] { btnEmailDestinatarioClick(); };
    b_SelecionarTodos->onClick = [this] { b_SelecionarTodosClick(); };
    b_DesmarcarTodos->onClick = [this] { b_DesmarcarTodosClick(); };
    b_InverterSelecao->onClick = [this] { b_InverterSelecaoClick(); };
    btnAnexarArquivo->onClick = [this] { btnAnexarArquivoClick(); };
    btnRemoverAnexo->onClick = [this] { btnRemoverAnexoClick(); };
    lvAnexos->view()->onDblClick = [this] { lvAnexosDblClick(); };
    btnEnviar->onClick = [this] { btnEnviarClick(); };
    // Refreshing on show makes attachments visible that were added through adicionarAnexo before
    // the form was opened.
    onShow = [this] { FormShow(); };
}

// Maps the process to the address type it uses: 1 to "FI", 2 to "CP", others to an empty text.
// Each user of the empty text decides for itself: the grid starts without addresses, the address
// search leaves no type out, and new addresses are registered as "PE".
std::string TF_Notify::tipoEmailProcesso() const {
    return idProcesso == 1 ? "FI" : idProcesso == 2 ? "CP" : "";
}

// Has to run before the form is used, since the buttons rely on the values stored here. It can be
// called again: the recipient table is emptied and the sender query reopened with new parameters.
// listaAnexos is left alone, so attachments added earlier remain.
void TF_Notify::gerenciarNotificacoes(double idTipoProcesso, const std::string& tabela,
                                      const std::vector<TEntidade>& ListaEntidade, double vCodigoEmpresa,
                                      bool vExibiListaAnexos) {
    // Must be set before alimentarGridDestinatario runs, which picks the address type from it.
    idProcesso = idTipoProcesso;
    vTabela = tabela;
    codigoEmpresa = vCodigoEmpresa;
    pnlAnexo->setVisible(vExibiListaAnexos);
    meMensagens->setHeight(vExibiListaAnexos ? 248 : 378);
    qryDestinatario->emptyTable();
    qryRemetente->close();
    qryRemetente->paramByName("ID_PROCESSO").setFloat(idTipoProcesso);
    qryRemetente->paramByName("USUARIO").setString(rtl::trim(U_KALDO::UsuarioAtual()));
    qryRemetente->open();
    std::vector<std::string> remetentes;
    for (qryRemetente->first(); !qryRemetente->eof(); qryRemetente->next())
        remetentes.push_back(qryRemetente->fieldByName("REMETENTE_DEFAULT").asString());
    cmbRemetente->setItems(remetentes);
    if (!remetentes.empty()) cmbRemetente->setItemIndex(0);
    alimentarGridDestinatario(ListaEntidade);
    // Kept because the grid holds only ids, names and addresses; alimentarListaNotificacoes gets
    // the tags of each entity from here.
    ListaEntidades = ListaEntidade;
}

void TF_Notify::alimentarGridDestinatario(const std::vector<TEntidade>& ListaEntidade) {
    const std::string tipo = tipoEmailProcesso();
    for (const TEntidade& e : ListaEntidade) {
        auto q = U_KALDO::detail::abre({"SELECT E.CODIGO_ENTIDADE, E.NOME, EE.EMAIL, NVL(EE.TIPO_MAIL, 'PE') TIPO_MAIL",
                                        "  FROM KALDO_VEN.ENTIDADE E",
                                        "  LEFT JOIN KALDO_VEN.ENTIDADE_EMAIL EE ON EE.ID_ENTIDADE = E.ID_ENTIDADE",
                                        " WHERE E.ID_ENTIDADE = :id_entidade ORDER BY EE.ID_ENTIDADE_EMAIL"},
                                       {{"id_entidade", Value(e.idEntidade)}});
        // The LEFT JOIN returns a row even for an entity without addresses, so an empty result
        // means the entity itself does not exist.
        if (q->isEmpty()) continue;
        std::string emails;
        if (!tipo.empty())
            for (q->first(); !q->eof(); q->next())
                if (q->fieldByName("TIPO_MAIL").asString() == tipo && !q->fieldByName("EMAIL").isNull())
                    emails += (emails.empty() ? "" : ";") + q->fieldByName("EMAIL").asString();
        // The loop above leaves the query at its end; code and name must be read from an actual
        // row.
        q->first();
        qryDestinatario->appendRecord({Value(1), Value(e.idEntidade), q->fieldValue("CODIGO_ENTIDADE"), q->fieldValue("NOME"),
                                       emails.empty() ? Value() : Value(emails)});
    }
    qryDestinatario->first();
}

void TF_Notify::FormShow() { listaAnexos_(); }

void TF_Notify::listaAnexos_() {
    tbAnexos->emptyTable();
    for (const TAnexo& a : listaAnexos) tbAnexos->appendRecord({Value(a.nomeArquivo), Value(a.tamanhoArquivo)});
}

// File names are unique in the list, whatever the folder or entity, because removing and opening
// find an attachment by name alone. A duplicate gives a warning and false. The idEntidade argument
// replaces the one in the attachment; 0 means every recipient.
bool TF_Notify::adicionarAnexo(const TAnexo& anexo, double idEntidade) {
    for (const TAnexo& a : listaAnexos)
        if (a.nomeArquivo == anexo.nomeArquivo) {
            ui::messageDlg("ATENÇÃO: O Arquivo \" " + anexo.nomeArquivo + "\" já foi anexado. Por favor verifique.",
                           MsgType::Warning, ui::Buttons_OK);
            return false;
        }
    TAnexo copia = anexo;
    copia.idEntidade = idEntidade;
    listaAnexos.push_back(copia);
    return true;
}

// Changes only the list; the caller refreshes the grid through listaAnexos_. An unknown name does
// nothing.
void TF_Notify::removerAnexo(const std::string& arquivo) {
    std::erase_if(listaAnexos, [&](const TAnexo& a) { return a.nomeArquivo == arquivo; });
}

// Runs through all rows and stores what novo returns for the old mark: a function that returns 1
// ticks everything, one that returns 1 - old inverts. The row being edited is posted first, so
// that its pending tick counts as the old value.
void TF_Notify::marca(int (*novo)(int)) {
    if (qryDestinatario->state() == data::DatasetState::Edit) qryDestinatario->post();
    for (qryDestinatario->first(); !qryDestinatario->eof(); qryDestinatario->next()) {
        qryDestinatario->edit();
        qryDestinatario->fieldByName("SELECIONADO").setInteger(novo(int(qryDestinatario->fieldByName("SELECIONADO").asInteger())));
        qryDestinatario->post();
    }
    qryDestinatario->first();
}

// The search form is created on first use and then shared with btnEmailDestinatarioClick, so both
// set Valores anew before opening it.
void TF_Notify::btnLocalizarAssuntoClick() {
    if (!F_PesquisaGlobal5) F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    F_PesquisaGlobal5->Valores = {{"P_PROCESSO", Value(idProcesso)}};
    Value escolhido = F_PesquisaGlobal5->Open(
        "SELECT ID_AUTO_TEXTO \"Código\", ASSUNTO \"Assunto\", MENSAGEM \"Mensagem\" FROM KALDO.AUTO_TEXTO "
        "WHERE ID_PROCESSO_NOTIFICACAO = :P_PROCESSO ORDER BY ID_AUTO_TEXTO",
        0, 1, 1, pgWordSearch, "");
    if (escolhido.isNull()) return;
    // The search hands back a single value, the id, so subject and message are fetched by a second
    // query.
    auto t = U_KALDO::detail::abre({"SELECT ASSUNTO, MENSAGEM FROM KALDO.AUTO_TEXTO WHERE ID_AUTO_TEXTO = :id"},
                                   {{"id", escolhido}});
    if (t->isEmpty()) return;
    edtAssunto->setText(t->fieldByName("ASSUNTO").asString());
    // The subject is replaced, but the message is added below what the user has already typed.
    meMensagens->addLine(t->fieldByName("MENSAGEM").asString());
}

void TF_Notify::btnEmailDestinatarioClick() {
    if (qryDestinatario->state() == data::DatasetState::Edit) qryDestinatario->post();
    if (qryDestinatario->isEmpty()) return;
    if (!F_PesquisaGlobal5) F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    const std::string tipo = tipoEmailProcesso();
    F_PesquisaGlobal5->Valores = {{"P_ENTIDADE", qryDestinatario->fieldValue("ID_ENTIDADE")},
                                  {"P_TIPO", Value(tipo.empty() ? std::string("TODOS") : tipo)}};
    Value escolhido = F_PesquisaGlobal5->Open(
        "SELECT EMAIL \"Email\", DECODE(NVL(TIPO_MAIL, 'PE'), 'FI', 'Financeiro', 'FA', 'Faturamento', 'CO', 'Comercial', "
        "'EX', 'Exportação', 'PE', 'Pessoal', 'CP', 'Compras', 'Transferencia de Arquivos') \"Tipo de Email\" "
        "FROM KALDO_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :P_ENTIDADE AND NVL(TIPO_MAIL, 'PE') <> :P_TIPO "
        "ORDER BY ID_ENTIDADE_EMAIL",
        0, 0, 1, pgWordSearch, "");
    if (escolhido.isNull()) return;
    const std::string atual = qryDestinatario->fieldByName("EMAIL").asString();
    qryDestinatario->edit();
    qryDestinatario->fieldByName("EMAIL").setString(rtl::trim(atual).empty() ? data::valueAsString(escolhido)
                                                                             : atual + ";" + data::valueAsString(escolhido));
    qryDestinatario->post();
}

void TF_Notify::btnAnexarArquivoClick() {
    ui::OpenDialog dialogo(nullptr);
    dialogo.filter = "*.*";
    if (!dialogo.execute()) return;
    const std::string caminho = dialogo.fileName;
    if (TamanhoArquivoBytes(caminho) < 0) return;
    TAnexo a{std::filesystem::path(caminho).filename().string(), caminho, getTamanhoArquivoFormatado(caminho), 0};
    // Files attached by hand get entity 0 and so go to all recipients. The grid is rebuilt only if
    // the file was accepted.
    if (adicionarAnexo(a, 0)) listaAnexos_();
}

void TF_Notify::btnRemoverAnexoClick() {
    if (tbAnexos->isEmpty()) return;
    removerAnexo(tbAnexos->fieldByName("ARQUIVO").asString());
    listaAnexos_();
}

void TF_Notify::lvAnexosDblClick() {
    if (tbAnexos->isEmpty()) return;
    const std::string nome = tbAnexos->fieldByName("ARQUIVO").asString();
    for (const TAnexo& a : listaAnexos)
        if (a.nomeArquivo == nome) files::openFile(a.caminhoArquivo);
}

// Moves the cursor: it stops on the first ticked row, or at the end if there is none.
bool TF_Notify::existeDestinatarioSelecionado() {
    for (qryDestinatario->first(); !qryDestinatario->eof(); qryDestinatario->next())
        if (qryDestinatario->fieldByName("SELECIONADO").asInteger() == 1) return true;
    return false;
}

// Builds one notification per ticked row. Subject, message and sender are the same for all; the
// addresses come from the grid, including what the user edited there.
std::vector<TNotificacoes> TF_Notify::alimentarListaNotificacoes() {
    std::vector<TNotificacoes> lista;
    for (qryDestinatario->first(); !qryDestinatario->eof(); qryDestinatario->next()) {
        if (qryDestinatario->fieldByName("SELECIONADO").asInteger() != 1) continue;
        TNotificacoes n;
        n.assunto = edtAssunto->text();
        n.mensagem = meMensagens->text();
        n.remetente = cmbRemetente->text();
        n.destinatario = qryDestinatario->fieldByName("EMAIL").asString();
        n.tabela = vTabela;
        n.chave = qryDestinatario->fieldByName("ID_ENTIDADE").asString();
        n.nome = qryDestinatario->fieldByName("RAZAO_SOCIAL").asString();
        n.idProcesso = Value(idProcesso);
        n.codigoEmpresa = Value(codigoEmpresa);
        // The whole list is copied; notificar later picks the attachments that apply to the
        // entity.
        n.ListaAnexos = listaAnexos;
        const double entidade = qryDestinatario->fieldByName("ID_ENTIDADE").asFloat();
        // Set beforehand so that the id is right even if no stored entity matches; that
        // notification then has no tags, but its attachments are still chosen correctly.
        n.Entidade.idEntidade = entidade;
        for (const TEntidade& e : ListaEntidades)
            if (e.idEntidade == entidade) n.Entidade = e;
        lista.push_back(std::move(n));
    }
    return lista;
}

// Stops at the first problem, names the entity and returns false, so a single bad row keeps the
// whole list from being queued. The missing-field tests come first, because only a filled
// recipient text is worth splitting.
bool TF_Notify::validarListaDeEmail(const std::vector<TNotificacoes>& pListaNotificacoes) {
    for (const TNotificacoes& n : pListaNotificacoes) {
        const std::string quem = n.chave + " - " + n.nome + "!";
        std::string falta;
        if (rtl::trim(n.mensagem).empty()) falta = "É Necessário Informar uma Mensagem para a Entidade: " + quem;
        else if (n.remetente.empty()) falta = "É Necessário Informar o Remetente para a Entidade: " + quem;
        else if (n.assunto.empty()) falta = "É Necessário Informar o Assunto para a Entidade: " + quem;
        else if (n.destinatario.empty()) falta = "É Necessário informar o Email para a Entidade: " + quem;
        else
            for (const std::string& e : enderecos(rtl::trim(n.destinatario)))
                if (!validarEmail(e)) {
                    falta = "Email Inválido para a Entidade: " + quem;
                    break;
                }
        if (!falta.empty()) {
            ui::messageDlg(falta, MsgType::Warning, ui::Buttons_OK);
            return false;
        }
    }
    return true;
}

// Stores addresses typed in the grid with their entity, so that they can be offered next time.
// Each address has its own commit, and one that fails does not affect those already saved.
void TF_Notify::registrarEmailsEntidade(const std::vector<TNotificacoes>& lista) {
    const std::string tipo = tipoEmailProcesso().empty() ? "PE" : tipoEmailProcesso();
    data::Database& db = data::Database::byName("Data_Base");
    for (const TNotificacoes& n : lista) {
        // The e-mail cell is a memo and may contain line breaks; they are removed so that they do
        // not end up inside an address.
        std::string texto = rtl::stringReplace(rtl::stringReplace(rtl::trim(n.destinatario), "\r", "", rtl::ReplaceAll),
                                               "\n", "", rtl::ReplaceAll);
        for (const std::string& peca : enderecos(texto)) {
            const std::string email = rtl::lower(rtl::trim(peca));
            if (email.empty()) continue;
            try {
                auto existe = U_KALDO::detail::abre({"SELECT 1 FROM KALDO_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :entidade",
                                                     "   AND TIPO_MAIL = :tipo AND LOWER(EMAIL) = :email"},
                                                    {{"entidade", Value(rtl::strToFloatDef(n.chave, 0))},
                                                     {"tipo", Value(tipo)},
                                                     {"email", Value(email)}});
                if (!existe->isEmpty()) continue;
                if (!db.inTransaction()) db.startTransaction();
                U_KALDO::detail::executa({"INSERT INTO KALDO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL)",
                                          "VALUES (KALDO_VEN.SQ_ENTIDADE_EMAIL.NEXTVAL, :entidade, :tipo, :email)"},
                                         {{"entidade", Value(rtl::strToFloatDef(n.chave, 0))},
                                          {"tipo", Value(tipo)},
                                          {"email", Value(email)}});
                db.commit();
            } catch (const std::exception&) {
                if (db.inTransaction()) db.rollback();   // an address that cannot be kept does not stop the sending
            }
        }
    }
}

// The order matters: the pending edit is posted before the ticks are read, and validation is
// complete before anything is written. Registering the addresses ends its own transactions, so
// notificar begins with none left over from it.
void TF_Notify::btnEnviarClick() {
    if (ui::messageDlg("Deseja Enviar as Notificações?", MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes) return;
    if (qryDestinatario->state() == data::DatasetState::Edit) qryDestinatario->post();
    if (!existeDestinatarioSelecionado()) {
        ui::messageDlg("ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique.", MsgType::Warning,
                       ui::Buttons_OK);
        return;
    }
    try {
        std::vector<TNotificacoes> lista = alimentarListaNotificacoes();
        if (validarListaDeEmail(lista)) {
            registrarEmailsEntidade(lista);
            // Each failure was shown as it happened; success is told only of a whole queue.
            if (notificar(lista))
                ui::messageDlg("Notificações Geradas com Sucesso!", MsgType::Information, ui::Buttons_OK);
        }
    } catch (const std::exception& e) {
        ui::messageDlg("Erro: " + std::string(e.what()), MsgType::Error, ui::Buttons_OK);
        return;
    }
    B_Sair->click();
}
