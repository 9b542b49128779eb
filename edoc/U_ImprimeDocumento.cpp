#include "edoc/U_ImprimeDocumento.h"

#include <algorithm>

#include "framework/bases/U_Pesquisa.h"
#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/files/Escritorio.h"
#include "platform/files/FileIO.h"
#include "platform/files/Folders.h"
#include "platform/files/ModeloDocumento.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Output.h"
#include "platform/report/Template.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

const char* const kAdvertencia = ".:: Advertência ::.";

// The templates the user may use: the group of the template's folder lists the user.
const char* const kTabelasModelo =
    "KALDO.MODELO_DOCUMENTO MODELO, KALDO.GRUPO_DOCUMENTO_PASTA PASTA, KALDO.GRUPO_DOCUMENTO_USUARIO GRUPO";
const char* const kAcessoModelo =
    "MODELO.ID_GRUPO_DOCUMENTO_PASTA = PASTA.ID_GRUPO_DOCUMENTO_PASTA AND PASTA.ID_GRUPO_DOCUMENTO = "
    "GRUPO.ID_GRUPO_DOCUMENTO AND GRUPO.USUARIO = TRIM(USER)";

std::string maiusculas(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The lines of a list parameter, blank ones left out.
std::vector<std::string> linhas(const ui::Memo& m) {
    std::vector<std::string> r;
    for (const auto& l : m.lines())
        if (!rtl::trim(l).empty()) r.push_back(l);
    return r;
}

} // namespace

TF_ImprimeDocumento::TF_ImprimeDocumento(ui::Component* owner) : TF_Print_Form5(owner) {
    setName("F_ImprimeDocumento");
    setCaption("Impressão de Documentos");
    setBounds(0, 0, 520, 145);
    Label1 = create<ui::Label>("Label1", this, "Documento");
    Label1->setBounds(8, 40, 60, 13);
    edtDocumento = create<ui::Edit>("edtDocumento", this);
    edtDocumento->setBounds(70, 36, 60, 21);
    btnDocumento = create<ui::Button>("btnDocumento", this);
    btnDocumento->setKind(ui::ButtonKind::Speed);
    btnDocumento->glyph = "pesquisa";
    btnDocumento->setBounds(132, 36, 23, 22);
    lblDocumento = create<ui::Label>("lblDocumento", this, "<Nenhum>");
    lblDocumento->setBounds(160, 40, 340, 13);
    gbParametros = create<ui::GroupBox>("gbParametros", this, "Parâmetros");
    gbParametros->setBounds(4, 64, 508, 25);
    qryParametros = create<data::Query>("qryParametros");
    qryParametros->sql.setText(
        "SELECT /*PRG #7730*/ M.TIPO TIPO_MODELO, P.* FROM KALDO.MODELO_DOCUMENTO_PARAMETRO P\n"
        "  JOIN KALDO.MODELO_DOCUMENTO M ON M.ID_MODELO_DOCUMENTO = P.ID_MODELO_DOCUMENTO\n"
        " WHERE P.ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO\n"
        "   AND NVL(P.PARAMETRO_INTERNO, 0) = 0\n"
        " ORDER BY P.ORDEM");
    Q_Reports = create<data::Query>("Q_Reports");
    Q_Reports->sql.setText("SELECT /*PRG #7730*/ * FROM KALDO.MODELO_DOCUMENTO WHERE ID_MODELO_DOCUMENTO = "
                           ":ID_MODELO_DOCUMENTO");

    btnDocumento->onClick = [this] { btnDocumentoClick(); };
    edtDocumento->onEnter = [this] { edtDocumentoEnter(); };
    edtDocumento->onChange = [this] { edtDocumentoChange(); };
    edtDocumento->onExit = [this] { edtDocumentoExit(); };
    edtDocumento->onKeyDown = [this](int& key, ui::ShiftState) { edtDocumentoKeyDown(key); };
    gbParametros->onEnter = [this] { gbParametrosEnter(); };
    B_Visualiza->onClick = [this] { B_VisualizaClick(B_Visualiza); };
    B_Imprime->onClick = [this] { B_VisualizaClick(B_Imprime); };
    onCreate = [this] { FormCreate(); };
    onClose = [this](ui::CloseAction&) { FormClose(); };
}

TF_ImprimeDocumento::~TF_ImprimeDocumento() {
    consultas_.clear();
    FechaOffice();
}

void TF_ImprimeDocumento::FormCreate() {
    TF_Print_Form5::FormCreate();
    DiretorioTemp = files::tempFolder();
}

void TF_ImprimeDocumento::FormClose() {
    LiberaConsultas(idDocumento());
    FechaOffice();
}

double TF_ImprimeDocumento::idDocumento() const { return rtl::strToFloatDef(rtl::trim(edtDocumento->text()), 0); }

// ------------------------------------------------------------------ picking a template

void TF_ImprimeDocumento::btnDocumentoClick() {
    edtDocumento->setFocus();
    TF_PesquisaGlobal5 d(this);
    Value v = d.Open(std::string("SELECT /*PRG #7730*/ MODELO.ID_MODELO_DOCUMENTO \"Código\", MODELO.DESCRICAO "
                                 "\"Descrição\" FROM ") +
                         kTabelasModelo + " WHERE " + kAcessoModelo + " /* Clausula WHERE */ /* Clausula ORDER BY */",
                     1, 1, 2, pgWordSearch, "");
    if (v.isNull()) return;
    edtDocumento->setText(data::valueAsString(v));
    edtDocumentoExit();
}

void TF_ImprimeDocumento::edtDocumentoKeyDown(int& key) {
    if (key == ui::key::Tab || key == ui::key::Enter) edtDocumentoExit();
}

void TF_ImprimeDocumento::edtDocumentoExit() {
    NovoDocumento = edtDocumento->text();
    if (NovoDocumento == AntigoDocumento) return;
    LiberaConsultas(rtl::strToFloatDef(rtl::trim(AntigoDocumento), 0));
    FechaOffice();
    AntigoDocumento = NovoDocumento;
    LimpaParametros();
    lblDocumento->setCaption("<Nenhum>");
    if (rtl::trim(edtDocumento->text()).empty()) return;
    Value descricao = U_KALDO::RetornaCampo(kTabelasModelo, "MODELO.DESCRICAO", "MODELO.ID_MODELO_DOCUMENTO", kAcessoModelo,
                                   Value(idDocumento()));
    if (descricao.isNull()) {
        ui::messageDlg("Atenção! Documento não localizado. Por favor verifique.", MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    lblDocumento->setCaption(data::valueAsString(descricao));
    if (!SemParametros) CriaParametros();
}

void TF_ImprimeDocumento::gbParametrosEnter() {
    if (activeControl() == gbParametros) selectNext(gbParametros, true);
}

void TF_ImprimeDocumento::LimpaParametros() {
    while (!gbParametros->components().empty()) delete gbParametros->components().back();
    gbParametros->setHeight(25);
    setHeight(145);
}

// ------------------------------------------------------------------ parameter panel

void TF_ImprimeDocumento::CriaParametros() {
    qryParametros->close();
    qryParametros->paramByName("ID_MODELO_DOCUMENTO").setFloat(idDocumento());
    qryParametros->open();
    int topo = 0;
    // The window grows with the panel while it still fits the screen.
    const int alturaTela = ui::driver().screenSize().height;
    auto cresce = [this, alturaTela](int n) {
        gbParametros->setHeight(gbParametros->height() + n);
        if (alturaTela - 70 >= height() + n) setHeight(height() + n);
    };
    for (qryParametros->first(); !qryParametros->eof(); qryParametros->next()) {
        std::string nome = qryParametros->fieldByName("NOME").asString();
        std::string tipo = rtl::upperAccents(qryParametros->fieldByName("TIPO").asString());
        int tamanho = int(qryParametros->fieldByName("TAMANHO").asInteger());
        long ordem = long(qryParametros->fieldByName("ORDEM").asInteger());
        cresce(25);
        topo += 25;
        auto* rotulo = gbParametros->create<ui::Label>("lbl" + nome, gbParametros,
                                                        qryParametros->fieldByName("LABEL").asString());
        rotulo->setBounds(2, topo + 3, 100, 13);
        rotulo->setAlignment(ui::TextAlign::Right);

        ui::Control* controle = nullptr;
        bool lista = false;
        if (tipo == "CARACTER" || tipo == "NUMÉRICO") {
            controle = gbParametros->create<ui::Edit>(nome, gbParametros);
            controle->setText(qryParametros->fieldByName("VALOR_DEFAULT").asString());
        } else if (tipo == "DATA") {
            auto* d = gbParametros->create<ui::DateEdit>(nome, gbParametros);
            d->setDate(rtl::date());
            controle = d;
        } else if (tipo == "LISTA DE VALORES") {
            auto* m = gbParametros->create<ui::Memo>(nome, gbParametros);
            m->scrollBars = true;
            m->setHint("Pressione Ctrl+ENTER para adicionar itens");
            m->setShowHint(true);
            controle = m;
            lista = true;
        }
        if (controle) {
            controle->setBounds(104, topo, tamanho, lista ? 50 : 21);
            controle->setTag(ordem);
            if (lista) controle->onKeyDown = [this, controle](int& key, ui::ShiftState) { PesquisaKeyDown(controle, key); };
        }
        if (qryParametros->fieldByName("PESQUISA_DESCRICAO").asInteger() == 1) {
            auto* botao = gbParametros->create<ui::Button>("psq" + nome, gbParametros);
            botao->setKind(ui::ButtonKind::Speed);
            botao->flat = true;
            botao->glyph = "pesquisa";
            botao->setTag(ordem);
            botao->setBounds(104 + tamanho + 2, topo, 23, 22);
            if (lista) {
                botao->onClick = [this, botao] { PesquisaListaClick(botao); };
            } else {
                botao->onClick = [this, botao] { PesquisaDescricaoClick(botao); };
                auto* descricao = gbParametros->create<ui::Label>("lblPsq" + nome, gbParametros);
                descricao->setFontColor(ui::clNavy);
                descricao->setFontStyle(ui::fsBold);
                descricao->setTag(ordem);
                descricao->setBounds(104 + tamanho + 2 + 25, topo + 3, 0, 13);
                if (controle) {
                    controle->onExit = [this, controle] { PesquisaDescricaoExit(controle); };
                    controle->onKeyDown = [this, controle](int& key, ui::ShiftState) { PesquisaKeyDown(controle, key); };
                }
            }
        }
        if (lista) {
            topo += 25;
            cresce(28);
        }
    }
}

// ------------------------------------------------------------------ lookups of parameters

std::string TF_ImprimeDocumento::ComandoPesquisa(const std::string& parametro) {
    return data::valueAsString(U_KALDO::detail::valor(
        {"SELECT /*PRG #7730*/ Q.COMANDO_SQL FROM KALDO.MODELO_DOCUMENTO_QUERY Q",
         "  JOIN KALDO.MODELO_DOCUMENTO_PARAMETRO P ON P.ID_MODELO_DOCUMENTO_QUERY = Q.ID_MODELO_DOCUMENTO_QUERY",
         " WHERE P.ID_MODELO_DOCUMENTO = :ID AND UPPER(P.NOME) = UPPER(:NOME)"},
        {{"ID", Value(idDocumento())}, {"NOME", Value(parametro)}}));
}

void TF_ImprimeDocumento::PesquisaKeyDown(ui::Control* controle, int& key) {
    if (key != ui::key::F3) return;
    if (auto* b = dynamic_cast<ui::Button*>(gbParametros->findComponent("psq" + controle->name()))) b->click();
}

void TF_ImprimeDocumento::PesquisaDescricaoClick(ui::Button* botao) {
    auto* controle = dynamic_cast<ui::Control*>(gbParametros->findComponent(botao->name().substr(3)));
    if (!controle) return;
    TF_PesquisaGlobal5 d(this);
    Value v = d.Open(ComandoPesquisa(controle->name()), 1, 1, 2, pgWordSearch, "");
    if (!v.isNull()) {
        if (auto* m = dynamic_cast<ui::Memo*>(controle)) {
            m->addLine(data::valueAsString(v));
        } else if (auto* e = dynamic_cast<ui::Edit*>(controle)) {
            e->setText(data::valueAsString(v));
            PesquisaDescricaoExit(e);
        }
    }
    if (controle->canFocus()) controle->setFocus();
}

void TF_ImprimeDocumento::PesquisaDescricaoExit(ui::Control* controle) {
    auto* rotulo = dynamic_cast<ui::Label*>(gbParametros->findComponent("lblPsq" + controle->name()));
    if (!rotulo) return;
    std::string texto = controle->text();
    if (texto.empty()) {
        rotulo->setCaption("");
        return;
    }
    std::string sql = ComandoPesquisa(controle->name());
    data::Query colunas;
    colunas.sql.setText(sql);
    colunas.open();
    std::string coluna = colunas.field(0).fieldName();
    colunas.close();
    std::string citada;
    for (char c : coluna) citada += c == '"' ? std::string("\"\"") : std::string(1, c);
    data::Query q;
    q.sql.setText("SELECT * FROM (" + sql + ") WHERE TO_CHAR(\"" + citada + "\") = :PESQUISA_TEXTO");
    q.paramByName("PESQUISA_TEXTO").setString(texto);
    q.open();
    rotulo->setCaption(q.isEmpty() || q.fieldCount() < 2 ? "" : q.field(1).asString());
}

void TF_ImprimeDocumento::PesquisaListaClick(ui::Button* botao) {
    auto* lista = dynamic_cast<ui::Memo*>(gbParametros->findComponent(botao->name().substr(3)));
    if (!lista) return;
    std::string sql = ComandoPesquisa(lista->name());
    TF_PesquisaGlobal5 d(this);
    // The other parameters the lookup names are bound, never pasted into its text.
    for (const auto& nome : data::parseParamNames(sql)) {
        auto* c = dynamic_cast<ui::Control*>(gbParametros->findComponent(nome));
        if (!c) continue;
        if (auto* m = dynamic_cast<ui::Memo*>(c)) d.Valores.push_back({nome, m->lines().empty() ? Value() : Value(m->lines()[0])});
        else if (auto* de = dynamic_cast<ui::DateEdit*>(c)) d.Valores.push_back({nome, de->date() ? Value(*de->date()) : Value()});
        else if (dynamic_cast<ui::Edit*>(c)) d.Valores.push_back({nome, Value(c->text())});
    }
    for (auto* c : gbParametros->components())
        if (auto* m = dynamic_cast<ui::Memo*>(c)) {
            U_KALDO::LimpaClausulaIn(int(m->tag()));
            for (const auto& l : linhas(*m)) U_KALDO::InsereClausulaIn(int(m->tag()), Value(l));
        }
    Value v = d.Open(sql, 1, 2, 3, pgWordSearch, "");
    if (!v.isNull()) lista->addLine(data::valueAsString(v));
    if (lista->canFocus()) lista->setFocus();
}

// ------------------------------------------------------------------ data queries

data::Query* TF_ImprimeDocumento::consulta(const std::string& nome) const {
    auto it = consultas_.find(maiusculas(nome));
    return it == consultas_.end() ? nullptr : it->second.qry.get();
}

void TF_ImprimeDocumento::CriaConsultas(const std::string& tipo, double id) {
    (void)tipo;   // report pipelines belong to report templates
    auto q = U_KALDO::detail::abre({"SELECT /*PRG #7730*/ Q.*, M.NOME NOME_MASTER FROM KALDO.MODELO_DOCUMENTO_QUERY Q",
                                    "  LEFT JOIN KALDO.MODELO_DOCUMENTO_QUERY M ON M.ID_MODELO_DOCUMENTO_QUERY = "
                                    "Q.ID_QUERY_MASTER",
                                    " WHERE Q.ID_MODELO_DOCUMENTO = :ID AND NVL(Q.PESQUISA, 0) = 0",
                                    " ORDER BY NVL(Q.ID_QUERY_MASTER, 0), Q.ID_MODELO_DOCUMENTO_QUERY"},
                                   {{"ID", Value(id)}});
    auto parametros = U_KALDO::detail::abre(
        {"SELECT /*PRG #7730*/ * FROM KALDO.MODELO_DOCUMENTO_PARAMETRO WHERE ID_MODELO_DOCUMENTO = :ID"},
        {{"ID", Value(id)}});
    for (q->first(); !q->eof(); q->next()) {
        std::string nome = q->fieldByName("NOME").asString();
        Consulta c;
        c.qry = std::make_unique<data::Query>();
        c.qry->name = "RBqry_" + nome;
        c.qry->sql.setText(q->fieldByName("COMANDO_SQL").asString());
        for (parametros->first(); !SemParametros && !parametros->eof(); parametros->next()) {
            data::QueryParam* p = c.qry->params().find(parametros->fieldByName("NOME").asString());
            if (!p) continue;
            std::string t = parametros->fieldByName("TIPO").asString();
            if (t == "Caracter") p->setDataType(data::FieldType::String);
            else if (t == "Numérico") p->setDataType(data::FieldType::Float);
            else if (t == "Data") p->setDataType(data::FieldType::DateTime);
            if (parametros->fieldByName("PARAMETRO_INTERNO").asInteger() == 0)
                p->setValue(parametros->fieldByName("VALOR_DEFAULT").value());
        }
        c.ds = std::make_unique<data::DataSource>(c.qry.get());
        c.ds->name = "RBds_" + nome;
        // A detail query follows its master's record.
        if (auto it = consultas_.find(maiusculas(q->fieldByName("NOME_MASTER").asString())); it != consultas_.end())
            c.qry->setDataSource(it->second.ds.get());
        consultas_[maiusculas(nome)] = std::move(c);
    }
}

void TF_ImprimeDocumento::AplicaParametros(double id) {
    auto q = U_KALDO::detail::abre({"SELECT /*PRG #7730*/ * FROM KALDO.MODELO_DOCUMENTO_QUERY WHERE ID_MODELO_DOCUMENTO = "
                                    ":ID AND NVL(PESQUISA, 0) = 0"},
                                   {{"ID", Value(id)}});
    for (q->first(); !q->eof(); q->next()) {
        data::Query* c = consulta(q->fieldByName("NOME").asString());
        if (!c) continue;
        c->close();
        for (int i = 0; i < c->params().count(); ++i) {
            data::QueryParam& p = c->params()[i];
            auto* controle = dynamic_cast<ui::Control*>(gbParametros->findComponent(p.name()));
            if (!controle) continue;
            auto* d = dynamic_cast<ui::DateEdit*>(controle);
            if (p.dataType() == data::FieldType::DateTime && d) {
                if (d->date()) p.setDateTime(*d->date());
                else p.clear();
            } else {
                p.setString(controle->text());
            }
        }
    }
    for (auto* c : gbParametros->components())
        if (auto* m = dynamic_cast<ui::Memo*>(c)) {
            U_KALDO::LimpaClausulaIn(int(m->tag()));
            for (const auto& l : linhas(*m)) U_KALDO::InsereClausulaIn(int(m->tag()), Value(l));
        }
}

void TF_ImprimeDocumento::LiberaConsultas(double) {
    // Details first: they follow their master's data source.
    while (!consultas_.empty()) {
        auto it = std::find_if(consultas_.begin(), consultas_.end(), [this](auto& c) {
            return std::none_of(consultas_.begin(), consultas_.end(),
                                [&](auto& d) { return d.second.qry->dataSource() == c.second.ds.get(); });
        });
        consultas_.erase(it == consultas_.end() ? consultas_.begin() : it);
    }
}

// ------------------------------------------------------------------ running

void TF_ImprimeDocumento::B_VisualizaClick(ui::Component* Sender) {
    if (rtl::trim(edtDocumento->text()).empty()) {
        ui::messageBox("Informe um modelo antes !!!", kAdvertencia, MsgType::Warning);
        return;
    }
    double id = idDocumento();
    try {
        Q_Reports->close();
        Q_Reports->paramByName("ID_MODELO_DOCUMENTO").setFloat(id);
        Q_Reports->open();
        if (Q_Reports->isEmpty()) throw rtl::Exception("sem modelo");
    } catch (const std::exception&) {
        ui::messageBox("Problemas ao buscar o modelo. Verifique o cadastro de modelos!", kAdvertencia, MsgType::Error);
        return;
    }
    struct Libera {
        TF_ImprimeDocumento* f;
        double id;
        ~Libera() { f->LiberaConsultas(id); }
    } libera{this, id};
    if (Q_Reports->fieldByName("TIPO").asString() == "R") {
        executaRelatorio(Sender);
        return;
    }
    executaOffice(Sender);
}

// A report template, read by the system's own template reader (the text layouts the invoice
// forms use), over its data queries; previewed, or printed on the default printer.
void TF_ImprimeDocumento::executaRelatorio(ui::Component* Sender) {
    const double id = idDocumento();
    const std::string descricao = Q_Reports->fieldByName("DESCRICAO").asString();
    const data::Blob modelo = Q_Reports->fieldByName("MODELO").asBlob();
    const std::string texto(modelo.begin(), modelo.end());
    // The original designer's binary templates begin with its stream signature.
    if (texto.empty() || texto.rfind("TPF0", 0) == 0 || texto.find('\0') != std::string::npos) {
        ui::messageBox("O modelo de relatório \"" + descricao +
                           "\" não está gravado no formato de texto que este sistema lê e não pode ser impresso. "
                           "Grave-o novamente como modelo de texto.",
                       kAdvertencia, MsgType::Warning);
        return;
    }
    LiberaConsultas(id);
    CriaConsultas("R", id);
    AplicaParametros(id);
    report::Report relatorio;
    relatorio.title = descricao;
    std::string principal;
    try {
        principal = report::loadTemplate(relatorio, texto);
    } catch (const std::exception& e) {
        ui::messageBox("O modelo de relatório \"" + descricao + "\" não pôde ser lido: " + e.what(), kAdvertencia,
                       MsgType::Warning);
        return;
    }
    // Each data query is the pipeline "RBpp_" + its name; the template names its main one.
    std::vector<std::unique_ptr<report::DatasetPipeline>> pipelines;
    std::map<std::string, report::Pipeline*> nomeados;
    report::Pipeline* main = nullptr;
    for (auto& [nome, c] : consultas_) {
        if (!c.qry->active()) c.qry->open();
        pipelines.push_back(std::make_unique<report::DatasetPipeline>(*c.qry));
        nomeados["RBpp_" + nome] = pipelines.back().get();
        if (maiusculas(principal) == "RBPP_" + nome || maiusculas(principal) == nome) main = pipelines.back().get();
    }
    if (!main && !pipelines.empty()) main = pipelines.front().get();
    report::RowsPipeline umaLinha(std::vector<report::RowsPipeline::Row>{{}});
    report::NamedPipelines todos(main ? *main : static_cast<report::Pipeline&>(umaLinha), nomeados);
    relatorio.pipeline = &todos;
    if (Sender == B_Visualiza) {
        TF_Preview preview(this);
        preview.Execute(relatorio);
    } else if (PrintDialog1->execute()) {
        const report::Document documento = relatorio.run();
        for (int i = 0; i < std::max(1, PrintDialog1->copies); ++i)
            report::printDocument(documento, PrintDialog1->printer);
    }
}

std::string TF_ImprimeDocumento::VerificaSoftware() { return files::escritorio().instalado() ? "OPENOFFICE" : "NENHUM"; }

void TF_ImprimeDocumento::executaOffice(ui::Component* Sender) {
    if (VerificaSoftware() == "NENHUM") {
        ui::messageBox("Não existe nenhum Software necessário para visualizar o documento!\rVerifique a instalação do "
                       "Microsoft Office ou OpenOffice",
                       kAdvertencia, MsgType::Error);
        return;
    }
    bool visualiza = Sender == B_Visualiza;
    FechaOffice();
    double id = idDocumento();
    try {
        LiberaConsultas(id);
        CriaConsultas("D", id);
        AplicaParametros(id);
        std::string nome = NomeArquivo.empty() ? Q_Reports->fieldByName("NOME_ARQUIVO").asString() : NomeArquivo;
        // The stored name is one file of the temporary folder, never a path elsewhere.
        if (!files::isPlainFileName(nome)) throw rtl::Exception("Nome de arquivo do modelo inválido: " + nome);
        std::filesystem::path modelo = DiretorioTemp / nome;
        files::writeFile(modelo, Q_Reports->fieldByName("MODELO").asBlob());
        MesclaDocumento(modelo);
        std::error_code ec;
        std::filesystem::remove(modelo, ec);
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception&) {
        ui::messageBox("Não foi possível acessar o modelo do OpenOffice.\r\nVerifique se existe layout do modelo "
                       "cadastrado ou se o mesmo não está sendo visualizado!",
                       kAdvertencia, MsgType::Warning);
        return;
    }
    if (visualiza) {
        documentosVisiveis_ = true;
        for (const auto& d : DocOpenOffice) files::escritorio().abrir(d);
        if (!ImpressaoDireta) ui::messageBox("Processo Concluído!", ".:: Aviso ::.", MsgType::Information);
        return;
    }
    if (!DocOpenOffice.empty()) {
        if (ImpressaoDireta) {
            for (const auto& d : DocOpenOffice) files::escritorio().imprimir(d, "", 1);
        } else if (PrintDialog1->execute()) {
            int copias = PrintDialog1->copies < 1 ? 1 : PrintDialog1->copies;
            for (const auto& d : DocOpenOffice) files::escritorio().imprimir(d, PrintDialog1->printer, copias);
            ui::messageBox("Processo Concluído!", ".:: Aviso ::.", MsgType::Information);
        }
    }
    FechaOffice();
}

void TF_ImprimeDocumento::MesclaDocumento(const std::filesystem::path& modelo) {
    auto copia = [&](size_t n) {
        return modelo.parent_path() / (modelo.stem().string() + "_" + std::to_string(n) + modelo.extension().string());
    };
    auto topo = U_KALDO::detail::abre({"SELECT /*PRG #7730*/ Q.NOME FROM KALDO.MODELO_DOCUMENTO_QUERY Q",
                                       " WHERE Q.ID_MODELO_DOCUMENTO = :ID AND NVL(Q.PESQUISA, 0) = 0",
                                       "   AND NVL(Q.ID_QUERY_MASTER, 0) = 0",
                                       " ORDER BY Q.ID_MODELO_DOCUMENTO_QUERY"},
                                      {{"ID", Value(idDocumento())}});
    if (topo->isEmpty()) {
        auto destino = copia(0);
        files::DocumentoModelo::abrir(modelo).salvar(destino);
        DocOpenOffice.push_back(destino);
        return;
    }
    for (topo->first(); !topo->eof(); topo->next()) {
        data::Query* q = consulta(topo->fieldByName("NOME").asString());
        if (!q) continue;
        if (!q->active()) q->open();
        for (q->first(); !q->eof(); q->next()) {
            auto doc = files::DocumentoModelo::abrir(modelo);
            for (auto* f : q->fields()) doc.substituir("<<" + maiusculas(f->fieldName()) + ">>", f->asString());
            auto destino = copia(DocOpenOffice.size());
            doc.salvar(destino);
            DocOpenOffice.push_back(destino);
        }
    }
}

void TF_ImprimeDocumento::FechaOffice() {
    // Copies shown to the user stay for the office program that has them open.
    if (!documentosVisiveis_) {
        std::error_code ec;
        for (const auto& d : DocOpenOffice) std::filesystem::remove(d, ec);
    }
    DocOpenOffice.clear();
    documentosVisiveis_ = false;
}

// ------------------------------------------------------------------ without the window

void TF_ImprimeDocumento::semTela(double ID, const Parametros& Params, ui::Component* Sender) {
    created();
    edtDocumento->setText(rtl::formatFloat("0", ID));
    edtDocumentoExit();
    for (const auto& [nome, valor] : Params) {
        auto* c = dynamic_cast<ui::Control*>(gbParametros->findComponent(nome));
        if (!c) continue;
        if (auto* d = dynamic_cast<ui::DateEdit*>(c)) d->setDate(data::valueAsDateTime(valor));
        else c->setText(data::valueAsString(valor));
    }
    B_VisualizaClick(Sender);
}

void TF_ImprimeDocumento::VisualizaDocumentoSemTela(double ID, const Parametros& Params, ui::Component* Sender) {
    semTela(ID, Params, Sender);
}

void TF_ImprimeDocumento::ImprimeDocumentoSemTela(double ID, const Parametros& Params, ui::Component* Sender) {
    semTela(ID, Params, Sender);
}
