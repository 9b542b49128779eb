/*
 * Checks the selected pending orders at the taxpayer registry and shows one coloured line per
 * order checked. gerenciaConsultaClienteSefaz scans the list of the route-planning window and
 * opens the dialog only if an order needs the check; showing it runs FormShow, which clears the
 * old lines and calls consultarDadosSefaz. That loop asks the installed lookup, writes the status
 * to the order and unticks blocked ones. The pending list belongs to the other window and is
 * shared, so its cursor moves and its screen updates are paused during both passes.
 */
#include "routing/U_ConsultaClienteSefazMultiSelecao.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "integrations/OcorrenciaSefaz.h"
#include "integrations/U_SEFAZ.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "routing/Texto.h"
#include "routing/U_IntegracaoPedidosRoteirizacao.h"

using data::Value;

namespace routing {

namespace {
// The registry window's query, on a hidden window of its own.
int consultaRegistro(const std::string& cnpj, const std::string& uf, std::int64_t empresa, std::string& xml) {
    // The answer stays in this temporary window, so it is copied to xml before the function
    // returns.
    ui::Released<TF_SEFAZ> sefaz(new TF_SEFAZ(nullptr));
    int r = sefaz->ConsultaCNPJ(double(empresa), cnpj, uf);
    xml = sefaz->XMLCadastro.XML;
    return r;
}
// The one slot that installing and reading share. As a local static it is filled with the registry
// query on first use, so it does not depend on the start-up order of other files.
ConsultaCNPJ& instalada() {
    static ConsultaCNPJ c = consultaRegistro;
    return c;
}
} // namespace

void instalaConsultaCNPJ(ConsultaCNPJ consulta) { instalada() = consulta ? std::move(consulta) : consultaRegistro; }
const ConsultaCNPJ& consultaCNPJ() { return instalada(); }

} // namespace routing

namespace {

// One statement of the check, written at once: what was written for an order stays when a
// later step of it fails.
void executa(std::initializer_list<std::string> sql, std::initializer_list<std::pair<const char*, Value>> binds) {
    // Commits only when no transaction is open; inside one, the commit is left to whoever opened
    // it.
    data::Query q("Data_Base");
    q.sql = sql;
    for (const auto& [nome, valor] : binds) q.paramByName(nome).setValue(valor);
    q.execSql();
    data::Database& db = data::Database::byName("Data_Base");
    if (!db.inTransaction()) db.commit();
}

// The pending list of the route-planning window, its screen updates stopped meanwhile.
struct ListaParada {
    // Pairs disableControls with enableControls through the destructor, so the list comes back to
    // life on early returns and exceptions too. A null list is accepted and ignored.
    data::Query* q;
    explicit ListaParada(data::Query* lista) : q(lista) {
        if (q) q->disableControls();
    }
    ~ListaParada() {
        if (q) q->enableControls();
    }
};

// Null while the route-planning window does not exist, so callers test the pointer before they
// test active().
data::Query* listaPendentes() {
    return F_IntegracaoPedidosRoteirizacao ? F_IntegracaoPedidosRoteirizacao->Q_Pedidos : nullptr;
}

// Both conditions must hold. Because a blocked order gets SELECIONADO 0, it no longer qualifies in
// a later run.
bool precisaConsulta(data::Query& q) {
    return q.fieldByName("CONSULTA_SEFAZ").asInteger() > 0 && q.fieldByName("SELECIONADO").asInteger() == 1;
}

} // namespace

TF_ConsultaClienteSefazMultiSelecao::TF_ConsultaClienteSefazMultiSelecao(ui::Component* owner)
    : TF_Single_Form5(owner) {
    setCaption("Consulta Cliente Sefaz");
    borderStyle = ui::BorderStyle::Dialog;
    lblConsultandoPedido = create<ui::Label>("lblConsultandoPedido", this);
    lblConsultandoPedido->setAlign(ui::Align::Top);
    pbConsulta = create<ui::ProgressBar>("pbConsulta", this);
    pbConsulta->setAlign(ui::Align::Top);
    memPedidos = create<data::MemTable>("memPedidos");
    // The field order here is the order in which resultado lists its values for appendRecord;
    // change both together. All fields must be added before createTable.
    memPedidos->addField("PEDIDO", data::FieldType::Float);
    memPedidos->addField("CLIENTE", data::FieldType::String, 200);
    memPedidos->addField("SITUACAO", data::FieldType::String, 100);
    memPedidos->addField("BLOQUEADO", data::FieldType::String, 3);
    memPedidos->addField("COR", data::FieldType::String, 15);
    memPedidos->createTable();
    dsPedidos = create<data::DataSource>("dsPedidos");
    dsPedidos->setDataSet(memPedidos);
    cxGridConsulta = create<ui::Grid>("cxGridConsulta", this);
    cxGridConsulta->setAlign(ui::Align::Client);
    cxGridConsulta->setDataSource(dsPedidos);
    ui::GridView* v = cxGridConsulta->view();
    v->addColumn("PEDIDO", "Pedido");
    v->addColumn("CLIENTE", "Cliente");
    v->addColumn("SITUACAO", "Situação Sefaz");
    v->addColumn("BLOQUEADO", "Bloqueado");
    // Hidden, but it has to stay a column of the view because the drawing handler reads the row's
    // colour from it.
    v->addColumn("COR")->visible = false;
    v->readOnly = true;
    v->onCustomDrawCell = [](ui::CellDraw& c) {
        // Selected cells keep the grid's own colours; in the others, anything but Green or Red is
        // drawn black.
        if (c.selected) return;
        std::string cor = rtl::trim(data::valueAsString(c.valueOf("COR")));
        c.fontColor = cor == "Green" ? ui::clGreen : cor == "Red" ? ui::clRed : ui::clBlack;
    };
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction&) {
        // The owner's pointer is cleared only if it still names this dialog, so closing an old one
        // cannot wipe the pointer to a newer one. With an owner of another type the cast gives
        // null and nothing happens.
        if (auto* w = dynamic_cast<TF_IntegracaoPedidosRoteirizacao*>(this->owner()))
            if (w->F_ConsultaClienteSefazMultiSelecao == this) w->F_ConsultaClienteSefazMultiSelecao = nullptr;
    };
}

TF_ConsultaClienteSefazMultiSelecao::~TF_ConsultaClienteSefazMultiSelecao() = default;

void TF_ConsultaClienteSefazMultiSelecao::gerenciaConsultaClienteSefaz() {
    data::Query* q = listaPendentes();
    if (!q || !q->active()) return;
    bool consulta = false;
    {
        // The inner block ends before showModal, so the list's screen updates are on again when
        // the dialog opens. The scan stops at the first order that needs the check.
        ListaParada parada(q);
        for (q->first(); !q->eof() && !consulta; q->next()) consulta = precisaConsulta(*q);
    }
    if (!consulta) return;
    showModal();
}

void TF_ConsultaClienteSefazMultiSelecao::FormShow() {
    limparConsulta();
    consultarDadosSefaz();
}

void TF_ConsultaClienteSefazMultiSelecao::limparConsulta() {
    memPedidos->emptyTable();
    pbConsulta->setPosition(0);
    lblConsultandoPedido->setCaption("");
}

void TF_ConsultaClienteSefazMultiSelecao::resultado(double pedido, const std::string& cliente,
                                                    const std::string& situacao, const char* cor,
                                                    const char* bloqueado) {
    memPedidos->appendRecord({Value(pedido), Value(cliente), Value(situacao), Value(bloqueado), Value(cor)});
}

void TF_ConsultaClienteSefazMultiSelecao::consultarDadosSefaz() {
    data::Query* q = listaPendentes();
    if (!q || !q->active()) return;
    ListaParada parada(q);
    if (q->isEmpty()) return;
    // The maximum counts all pending rows, not just those to be checked, which is why the position
    // advances before the skip below.
    pbConsulta->max = q->recordCount();
    // A reference to the shared slot, not a copy: a lookup installed while the loop runs is used
    // from the next order on.
    const routing::ConsultaCNPJ& consulta = routing::consultaCNPJ();
    for (q->first(); !q->eof(); q->next()) {
        pbConsulta->setPosition(pbConsulta->position() + 1);
        if (!precisaConsulta(*q)) continue;
        const double pedido = q->fieldByName("SEQUENCIAL_PEDIDO").asFloat();
        const Value codigoCliente = q->fieldValue("CODIGO_CLIENTE");
        lblConsultandoPedido->setCaption("Consultando o Pedido... " + rtl::floatToStr(pedido));
        // Lets the label and the bar repaint; the loop holds the user interface thread until the
        // last order.
        ui::processMessages();
        // The code is right-aligned in 8 characters so that the lines stand in columns: client
        // 1234 with representative 7 gives four blanks and then 1234-7. A longer code keeps its
        // first 8 characters.
        const std::string cliente = routing::PreencherEsquerda(data::valueAsString(codigoCliente), 8, " ") + "-" +
                                    q->fieldByName("REPRESENTANTE").asString();
        auto situacaoSintegra = [&](const char* s) {
            executa({"/*PRG #9001*/ UPDATE KALDO_VEN.PEDIDO SET SITUACAO_SINTEGRA = :SITUACAO_SINTEGRA",
                     " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                    {{"SITUACAO_SINTEGRA", Value(s)}, {"SEQUENCIAL_PEDIDO", Value(pedido)}});
        };
        // The try stands inside the loop, so an order that fails gets a red line with the error
        // text and the next one is still checked.
        try {
            // What was written for the order is stored also when a later write of it fails.
            U_KALDO::detail::semTransacao([&] {
                // Only persons of type J are looked up. The others are stored as H at once,
                // without a registry call and without a stored reply.
                if (q->fieldByName("TIPO_PESSOA").asString() != "J") {
                    situacaoSintegra("H");
                    resultado(pedido, cliente, "HABILITADO", "Green", "NÃO");
                    return;
                }
                const std::string cgc = q->fieldByName("CGC").asString();
                std::string xml;
                const int r = consulta(cgc, q->fieldByName("UF").asString(),
                                       q->fieldByName("CODIGO_EMPRESA").asInteger(), xml);
                // the reply as received; an empty one leaves neither file nor name
                integrations::GravaConsultaSefaz(codigoCliente, cgc, xml, r == 1,
                                                 xml.empty() ? integrations::RespostaSefaz::Linhas
                                                             : integrations::RespostaSefaz::Texto);
                // Only result 1 blocks: the order is stored as B and its tick removed in the list
                // itself. Every other result stores H, and just the text of the line tells 0 from
                // the rest.
                if (r == 1) {
                    situacaoSintegra("B");
                    resultado(pedido, cliente, "BLOQUEADO", "Red", "SIM");
                    q->edit();
                    q->fieldByName("SELECIONADO").setInteger(0);
                    q->post();
                } else {
                    situacaoSintegra("H");
                    resultado(pedido, cliente, r == 0 ? "HABILITADO" : "ISENTO", "Green", "NÃO");
                }
            });
        } catch (const std::exception& e) {
            resultado(pedido, cliente, integrations::linhaErroConsulta(e), "Red", "NÃO");
        }
    }
}
