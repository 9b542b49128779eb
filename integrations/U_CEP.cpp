/*
 * Looks up postal codes and keeps the ERP's own tables supplied with what was found. A search by
 * address fills an in-memory table from the postal-code service; closing the window with OK hands
 * the selected row's code to Consulta. Consulta asks the service again by code, fills Dados and
 * calls SincronizaTabelas, which writes the city first because the postal-code row refers to its
 * id. Consulta can also be called directly, without showing the window.
 */
#include "integrations/U_CEP.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "integrations/WS_CEP.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;

namespace {

// "01310100" becomes "01310-100"; five characters or fewer come back unchanged. The text must
// arrive without a hyphen, since one is inserted whatever the sixth character is.
std::string comHifen(const std::string& cep) { return cep.size() > 5 ? cep.substr(0, 5) + "-" + cep.substr(5) : cep; }

} // namespace

TF_CEP::TF_CEP(ui::Component* owner) : ui::Form(owner) {
    setCaption("Pesquisa CEP");
    setWidth(760);
    setHeight(440);
    position = ui::FormPosition::ScreenCenter;
    auto* barra = create<ui::ToolBar>("ToolBar1", this);
    barra->setAlign(ui::Align::Top);
    B_OK = create<ui::Button>("B_OK", barra, "&OK");
    B_Cancela = create<ui::Button>("B_Cancela", barra, "&Cancela");
    B_Localizar = create<ui::Button>("B_Localizar", barra, "&Localizar");
    auto* painel = create<ui::Panel>("Panel1", this);
    painel->setAlign(ui::Align::Top);
    painel->setHeight(70);
    // Builds a label and its edit as a pair: the edit starts 72 pixels right of x, and what is
    // typed there turns to capitals before it reaches the service.
    auto campo = [this, painel](const char* nome, const char* rotulo, int x, int y, int largura) {
        create<ui::Label>(std::string("lbl") + nome, painel, rotulo)->setBounds(x, y + 3, 70, 20);
        auto* e = create<ui::Edit>(nome, painel);
        e->setBounds(x + 72, y, largura, 22);
        e->setCharCase(ui::CharCase::Upper);
        return e;
    };
    edtMunic = campo("edtMunic", "Município", 8, 8, 260);
    edtUf = campo("edtUf", "UF", 360, 8, 40);
    edtEnd = campo("edtEnd", "Endereço", 8, 38, 260);
    edtBairro = campo("edtBairro", "Bairro", 360, 38, 180);
    create<ui::Label>("lblLimite", painel, "Limitar ao máximo")->setBounds(560, 11, 110, 20);
    spnLimite = create<ui::NumberEdit>("spnLimite", painel);
    spnLimite->setDecimals(0);
    spnLimite->spin = true;
    spnLimite->minValue = 1;
    spnLimite->maxValue = 999;
    // The same 30 is the fallback in B_LocalizarClick when the box is left empty.
    spnLimite->setValue(30);
    spnLimite->setBounds(672, 8, 50, 22);
    create<ui::Label>("lblResultados", painel, "Resultados")->setBounds(672, 41, 80, 20);

    CDS = create<data::MemTable>("CDS");
    CDS->addField("Cep", data::FieldType::String, 10);
    CDS->addField("Endereco", data::FieldType::String, 100);
    CDS->addField("Bairro", data::FieldType::String, 100);
    CDS->addField("Municipio", data::FieldType::String, 100);
    CDS->addField("Uf", data::FieldType::String, 2);
    CDS->createTable();
    DS = create<data::DataSource>("DS", CDS);
    Grid = create<ui::Grid>("DBGrid1", this);
    Grid->setAlign(ui::Align::Client);
    Grid->setDataSource(DS);
    Grid->view()->readOnly = true;
    for (auto [campo, titulo, largura] : {std::tuple{"Cep", "CEP", 80}, {"Endereco", "Endereco", 260},
                                          {"Bairro", "Bairro", 150}, {"Municipio", "Municipio", 150}, {"Uf", "UF", 40}})
        Grid->addColumn(campo, titulo)->width = largura;
    // Double click, menu shortcuts and button share one path through click(), so a change to the
    // button's handler reaches all three.
    Grid->view()->onDblClick = [this] { B_OK->click(); };

    auto* menu = create<ui::Menu>("PopupMenu1");
    menu->addItem("Localizar1", "&Localizar", ui::key::F3)->onClick = [this] { B_Localizar->click(); };
    menu->addItem("OK1", "OK", ui::key::Enter)->onClick = [this] { B_OK->click(); };
    menu->addItem("Cancela1", "Cancela", ui::key::Escape)->onClick = [this] { B_Cancela->click(); };
    Grid->setPopupMenu(menu);

    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] {
        setModalResult(ui::Result_Cancel);
    };
    B_Localizar->onClick = [this] { B_LocalizarClick(); };
    created();
}

void TF_CEP::Inicializa() { Dados = TDadosCEP{}; }

int TF_CEP::Consulta(const std::string& pCEP) {
    // Only length and hyphen position are checked: "01310-100" passes, "01310100" gives -1. This
    // return comes before Inicializa, so Dados still holds the previous address.
    if (pCEP.size() != 9 || pCEP[5] != '-') return -1;
    try {
        // Cleared before the call so that a code not found, or a failing service, doesn't leave
        // the former address in Dados.
        Inicializa();
        std::string digitos = pCEP.substr(0, 5) + pCEP.substr(6);
        auto achados = integrations::GetIVQZCep()->ConsultaCep(integrations::CepHashAut(), digitos, integrations::CepInfo());
        // When the service returns several addresses, the first one is taken.
        if (achados.empty()) return -1;
        const integrations::CepStruct& c = achados.front();
        Dados.CodigoMunicipio = c.cod_munic;
        Dados.CEP = comHifen(c.cep);
        Dados.Endereco = c.endereco;
        Dados.UF = c.uf;
        Dados.Municipio = c.nome_munic;
        Dados.Bairro = c.bairro;
        // Runs inside the try, so a database error also ends as 9; by then Dados is already
        // filled, and callers must go by the result and not by its content.
        SincronizaTabelas();
        return 0;
    } catch (const std::exception&) {
        return 9;
    }
}

// The town and postal code found are stored at once.
void TF_CEP::SincronizaTabelas() {
    U_KALDO::detail::semTransacao([this] {
    // The city is matched by state and exact description, so a spelling that differs from the
    // stored one inserts a second city.
    auto c = abre({"SELECT ID_CIDADE FROM KALDO_FIN.CIDADE WHERE UF = :uf AND DESCRICAO = :descricao"},
                  {{"uf", Value(Dados.UF)}, {"descricao", Value(Dados.Municipio)}});
    if (!c->isEmpty()) {
        Dados.IDCidade = c->fieldByName("ID_CIDADE").asFloat();
    } else {
        // One sequence number serves as both ID_CIDADE and CODIGO of the new city.
        Dados.IDCidade = double(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_CIDADE"));
        executa({"INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE)",
                 "VALUES (:id_cidade, :codigo, :descricao, :uf, :codigo_municipio_ibge)"},
                {{"id_cidade", Value(Dados.IDCidade)},
                 {"codigo", Value(Dados.IDCidade)},
                 {"descricao", Value(Dados.Municipio)},
                 {"uf", Value(Dados.UF)},
                 {"codigo_municipio_ibge", Value(rtl::strToFloat(Dados.CodigoMunicipio))}});
    }
    auto e = abre({"SELECT CEP FROM KALDO_FIN.CEP WHERE CEP = :cep"}, {{"cep", Value(Dados.CEP)}});
    // A postal code already stored is left as it is, even if the service now gives another street
    // or district.
    if (!e->isEmpty()) return;
    executa({"INSERT INTO KALDO_FIN.CEP (CEP, LOGRADOURO, CODIGO_CIDADE, BAIRRO)",
             "VALUES (:cep, :logradouro, :codigo_cidade, :bairro)"},
            {{"cep", Value(Dados.CEP)},
             {"logradouro", Value(Dados.Endereco)},
             {"codigo_cidade", Value(Dados.IDCidade)},
             {"bairro", Value(Dados.Bairro)}});
    });
}

int TF_CEP::Pesquisa() {
    // The active test comes before isEmpty so that a closed table is not asked for its rows; OK on
    // an empty result counts as no choice.
    if (showModal() != ui::Result_OK || !CDS->active() || CDS->isEmpty()) return -2;
    return Consulta(CDS->fieldByName("Cep").asString());
}

void TF_CEP::B_OKClick() {
    setModalResult(ui::Result_OK);
}

void TF_CEP::B_LocalizarClick() {
    // The service is asked before the table is emptied, so an exception leaves the earlier results
    // on screen. Unlike in Consulta, it is not caught here.
    auto achados = integrations::GetIVQZCep()->ConsultaEndereco(
        integrations::CepHashAut(), edtEnd->text(), edtBairro->text(), edtMunic->text(), edtUf->text(),
        int(spnLimite->valueOr(30)), integrations::CepInfo());
    CDS->emptyTable();
    for (const auto& c : achados) {
        CDS->append();
        CDS->fieldByName("Cep").setString(comHifen(c.cep));
        CDS->fieldByName("Endereco").setString(c.endereco);
        CDS->fieldByName("Bairro").setString(c.bairro);
        CDS->fieldByName("Municipio").setString(c.nome_munic);
        CDS->fieldByName("Uf").setString(c.uf);
        CDS->post();
    }
    // Back to the first row, since appending leaves the cursor on the last; OK without a selection
    // then takes the first hit.
    CDS->first();
    if (Grid->canFocus()) Grid->setFocus();
}
