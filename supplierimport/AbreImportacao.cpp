/*
 * Connects the purchase-invoice browser and the transport-platform window to the import forms,
 * either shown to the user or driven without showing. RegistraImportacao runs at load and stores
 * the callbacks; abre fills a V3 form and leaves the rest to the user, while oculta and the
 * transport callback gather an ImportacaoOculta for ImportaCTeOculto, which takes the form through
 * loading, dates, category and booking itself. ImportacaoMultiCTeOculta is the shared flag raised
 * for the hidden run and put back afterwards.
 */
#include "supplierimport/AbreImportacao.h"

#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "purchases/DocumentoRecebido.h"
#include "purchases/Importacao.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V2_Novo.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "transport/multicte/ImportacaoCTe.h"

namespace supplierimport {

namespace {

void abre(TF_Nota_Entrada_Novo& browser, const TF_Nota_Entrada_Novo::ImportacaoDocumento& d) {
    ui::Released<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> f(new TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(&browser));
    const double empresa = data::valueAsFloat(d.empresa);
    f->CodigoEmpresa = empresa;
    f->UfEmpresa = d.ufEmpresa;
    f->nChaveAcesso = d.chave;
    f->XMLDocument1.XML = d.xml;
    f->ExecutaWS(d.especie);
    f->codigo_fornecedor = d.codigoFornecedor.isNull() ? 0 : data::valueAsFloat(d.codigoFornecedor);
    f->nEspecie = d.especie;
    f->conexaoEDoc = &browser.IdHTTP1;
    f->v_numero_titulo = &browser.v_numero_titulo;
    // The callbacks refer to the browser and not to a copy, so the browser must outlive the form.
    f->janelasNota.mostra = [&browser, empresa](double sequencial) {
        // Null when no detail form of this type is open; the browser's list is reopened all the
        // same, and only the steps on the detail form are skipped.
        auto* detalhe = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(browser.janela().Formulario());
        if (detalhe) detalhe->SequenceNotaEntradaImportacao = sequencial;
        data::Query& q = *browser.Q_Nota_Entrada;
        q.close();
        q.paramByName("CODIGO_EMPRESA").setValue(data::Value(empresa));
        // The filters of an earlier search are replaced: the eight status parameters all get "S",
        // and CHAVE gets the number the form passed in.
        q.paramByName("ELIMINAR_FILTRO_DATA").setInteger(1);
        for (const char* s : {"ABERTA", "DIVERGENTE", "FECHADA", "ADVERTENCIA", "CANCELADA", "DENEGADA", "AG_ANALISE",
                              "ANALISADO"})
            q.paramByName(s).setString("S");
        q.paramByName("CHAVE").setValue(data::Value(sequencial));
        q.open();
        if (detalhe) detalhe->MainTable = &q;
    };
    f->janelasNota.fecha = [&browser] {
        if (auto* detalhe = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(browser.janela().Formulario()))
            detalhe->FechaNotaImportada();
    };
    f->janelasNota.edita = [&browser] {
        if (browser.janela().Formulario()) browser.janela().AlteraRegistro(*browser.Q_Nota_Entrada);
    };
    f->showModal();
}

void oculta(TF_Nota_Entrada_Novo& browser, const TF_Nota_Entrada_Novo::ImportacaoDocumento& d) {
    data::Query& p = *browser.tela().Q_ParametroMultiCte;
    ImportacaoOculta o;
    o.empresa = data::valueAsFloat(d.empresa);
    o.ufEmpresa = d.ufEmpresa;
    o.chave = d.chave;
    o.xml = d.xml;
    o.categoria = browser.id_categoria_MultiCTe;
    o.conta = p.fieldByName("CONTA").asFloat();
    o.objetoCusto = p.fieldByName("MULTICTE_OBJETO_CUSTO").asFloat();
    o.descricaoConta = p.fieldByName("DESCR_CONTA_CONTABIL_MC").asString();
    o.descricaoObjetoCusto = p.fieldByName("DESCR_OBJETO_CUSTO_MC").asString();
    // the browser books the CT-e on its emission day
    data::Field& emissao = browser.tela().Q_MultiCTE->fieldByName("CTE_DATA_EMISSAO");
    // With a null field both dates stay unset, and ImportaCTeOculto keeps the XML's emission date
    // and takes the server's day as entry.
    if (!emissao.isNull()) o.emissao = o.entrada = emissao.asDateTime();
    ImportaCTeOculto(&browser, o);
}

// The variable exists for its initializer: the comma expression runs the registration during
// static initialization and then yields true.
const bool registrada = (RegistraImportacao(), true);

} // namespace

void ImportaCTeOculto(ui::Component* dono, const ImportacaoOculta& d) {
    // Puts the flag back on every way out, exceptions included. Declared before the form, it is
    // destroyed after it, so the flag still stands while the form is released.
    struct Restaura {
        bool antes = ImportacaoMultiCTeOculta;
        ~Restaura() { ImportacaoMultiCTeOculta = antes; }
    } restaura;
    // the current form books the layout 3.00, the older one every other
    const bool atual = purchases::VersaoXMLCTe(d.xml) == "3.00";
    ui::Released<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> f(atual ? new TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(dono)
                                                                   : new TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo(dono));
    ImportacaoMultiCTeOculta = true;   // the form's creation cleared it
    f->CodigoEmpresa = d.empresa;
    f->UfEmpresa = d.ufEmpresa;
    f->nChaveAcesso = d.chave;
    f->nEspecie = "CTE";
    f->XMLDocument1.XML = d.xml;
    f->ExecutaWS("CTE");
    if (atual) {
        f->HabilitaDesabilitaImpostoEntradaAutomatico();
        f->CarregaDadosNotaFiscal();
    } else if (f->onShow) {
        f->onShow();   // the older form's show loads it; the form stays hidden
    }
    if (d.emissao) f->edt_DataEmi->setDate(d.emissao->dateOnly());
    f->edt_Data->setDate(d.entrada ? d.entrada->dateOnly() : U_KALDO::ServerDateTime().dateOnly());
    f->edt_CategoriaEntrada->setText(rtl::floatToStr(d.categoria));
    // Text set by code does not make the field lose focus, so the exit handler is called directly
    // to have the category processed.
    f->edt_CategoriaEntradaExit();
    // the older form books no cost row of the parameters
    if (atual) {
        f->MultiCte_CONTA = d.conta;
        f->MultiCte_DESCR_CONTA_CONTABIL_MC = d.descricaoConta;
        f->MultiCte_OBJETO_CUSTO = d.objetoCusto;
        f->MultiCte_DESCR_OBJETO_CUSTO_MC = d.descricaoObjetoCusto;
    }
    // Comes last, since the booking relies on what the steps above put into the form.
    f->B_GravaClick();
}

void RegistraImportacao() {
    TF_Nota_Entrada_Novo::ImportacaoRegistrada() = &abre;
    TF_Nota_Entrada_Novo::ImportacaoOcultaRegistrada() = &oculta;
    // the transport-platform window books its CT-e the same way
    multicte::ImportacaoCTeRegistrada() = [](ui::Component* dono, const multicte::CTeParaImportar& c) {
        // The values are matched by position to the members of ImportacaoOculta, so their order
        // has to follow the struct. The two nullopt leave both dates to the defaults.
        ImportaCTeOculto(dono, {c.empresa, c.ufEmpresa, c.chave, c.xml, c.categoria, c.conta, c.objetoCusto,
                                c.descricaoConta, c.descricaoObjetoCusto, std::nullopt, std::nullopt});
    };
}

} // namespace supplierimport
