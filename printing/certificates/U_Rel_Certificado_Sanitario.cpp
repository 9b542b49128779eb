/*
 * Runs the window that prints a sanitary certificate or a transit guide for one invoice. The
 * constructor builds the fields, the SQL and the printer defaults; FormShow then loads the
 * company's parameters, so NotaAvulsa must be filled before the window is shown. A click on either
 * button loads the products, picks a page size from the configured layout name and, between Abrir
 * and Fechar, calls that layout's entry point with the address of the window's own pointer.
 * Layouts work on the window's public members, such as Q_Relatorio and RDprint1, and call back
 * into helpers such as VerificaDiversos and RemoveChar.
 */
#include "printing/certificates/U_Rel_Certificado_Sanitario.h"

#include <array>
#include <memory>

#include "framework/routines/Sessao.h"
#include "framework/routines/Texto.h"
#include "framework/shell/EntryPoints.h"
#include "framework/shell/Library.h"
#include "platform/data/Field.h"
#include "platform/files/Settings.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

namespace {

// Products of one printed invoice, grouped as the certificates list them. The Ximber
// variant adds CODIGO_PRODUTO_SIF and drops DATA_EMISSAO.
std::vector<std::string> sqlRelatorio(bool ximber)
{
    // The opening element is an SQL line comment, so the elements must reach the database as
    // separate lines. The outer SELECT is needed because the inner aliases can be compared only
    // one level up.
    std::vector<std::string> s{"--GESTÃO VENDAS", "SELECT X.*,"};
    // Equal minimum and maximum mean a single value. Invoices 120 and 123 give "120 a 123"; for
    // the customer columns that follow, a difference gives DIVERSOS instead of a range.
    s.push_back("       CASE WHEN X.NOTA_INI = X.NOTA_FIM THEN TO_CHAR(X.NOTA_INI)");
    s.push_back("            ELSE TO_CHAR(X.NOTA_INI) || ' a ' || TO_CHAR(X.NOTA_FIM) END NOTAS,");
    s.push_back("       CASE WHEN X.CONSIGNATARIO_INI = X.CONSIGNATARIO_FIM THEN X.CONSIGNATARIO_INI ELSE 'DIVERSOS' END CONSIGNATARIO,");
    s.push_back("       CASE WHEN X.DESTINO_INI = X.DESTINO_FIM THEN X.DESTINO_INI ELSE 'DIVERSOS' END DESTINO,");
    s.push_back("       CASE WHEN X.ENDERECO_DESTINO_INI = X.ENDERECO_DESTINO_FIM THEN X.ENDERECO_DESTINO_INI ELSE 'DIVERSOS' END ENDERECO_DESTINO,");
    // An item without a product code has no ESPECIE_VOLUME to show and falls back on its unit of
    // measure.
    s.push_back("       CASE WHEN X.PRODUTO IS NULL THEN X.VOLUME1 ELSE X.VOLUME2 END NATUREZA_VOLUME");
    s.push_back("  FROM (SELECT");
    // Stands in the GROUP BY below as well, since Oracle rejects a plain column that is selected
    // but not grouped; DATA_EMISSAO is paired in the same way.
    if (ximber) s.push_back("       PRODUTO.CODIGO_PRODUTO || '/' || EMPRESA.SIF CODIGO_PRODUTO_SIF,");
    for (const char* l : {
             "       NVL(PRODUTO.DESCRICAO_CERTIFICADO, ITEM.DESCRICAO) DESCRICAO,",
             "       ITEM.CODIGO_UNIDADE_MEDIDA VOLUME1,",
             "       EMPRESA.CIDADE || ' - ' || EMPRESA.UF PONTO_EMBARQUE,",
             "       EMPRESA.CIDADE CIDADE,",
             "       EMPRESA.ENDERECO ENDERECO_ORIGEM,",
             "       EMPRESA.RAZAO_SOCIAL REMETENTE,",
             "       MAX(NVL(NOTA.MARCA, ' ')) MARCA,",
             "       MIN(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_INI,",
             "       MAX(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_FIM,",
             "       EMPRESA.ESTABELECIMENTO_ORIGEM ESTABELECIMENTO_ORIGEM,",
             "       EMPRESA.RAZAO_SOCIAL EMBARCADOR,",
             "       MIN(CLIENTE.CIDADE || ' - ' || CLIENTE.UF) DESTINO_INI,",
             "       MAX(CLIENTE.CIDADE || ' - ' || CLIENTE.UF) DESTINO_FIM,",
             "       MIN(CLIENTE.ENDERECO || ' ' || CLIENTE.NUMERO) ENDERECO_DESTINO_INI,",
             "       MAX(CLIENTE.ENDERECO || ' ' || CLIENTE.NUMERO) ENDERECO_DESTINO_FIM,",
             "       MIN(NOTA.NOTA_SAIDA) OVER () NOTA_INI,",
             "       MAX(NOTA.NOTA_SAIDA) OVER () NOTA_FIM,",
             "       SUM(ITEM.QUANTIDADE) QUANTIDADE,",
             "       SUM(ITEM.PESO) PESO,"})
        s.push_back(l);
    if (!ximber) s.push_back("       NOTA.DATA_EMISSAO DATA_EMISSAO,");
    // The window functions run after the grouping: three resulting rows weighing 10, 20 and 30
    // each carry QUANTIDADE_TOTAL 3 and PESO_TOTAL 60. The LEFT JOIN keeps items that have no
    // registered product.
    for (const char* l : {
             "       COUNT(*) OVER () QUANTIDADE_TOTAL,",
             "       SUM(SUM(ITEM.PESO)) OVER () PESO_TOTAL,",
             "       PRODUTO.ESPECIE_VOLUME VOLUME2,",
             "       EMPRESA.SIF SIF,",
             "       ITEM.CODIGO_PRODUTO PRODUTO,",
             "       NOTA.NOTA_SAIDA NOTA_SAIDA",
             "  FROM KALDO_MAT.NOTA_SAIDA NOTA",
             "  JOIN KALDO_FIN.CLIENTE CLIENTE ON NOTA.CODIGO_CLIENTE = CLIENTE.CODIGO_CLIENTE",
             "  JOIN KALDO_FIS.EMPRESA EMPRESA ON NOTA.CODIGO_EMPRESA = EMPRESA.CODIGO_EMPRESA",
             "  JOIN KALDO_MAT.ITEM_NOTA_SERVICO ITEM ON NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA",
             "  LEFT JOIN KALDO_VEN.PRODUTO PRODUTO ON PRODUTO.CODIGO_PRODUTO = ITEM.CODIGO_PRODUTO",
             " WHERE NOTA.SEQUENCIAL_NOTA_SAIDA = :NOTA_SAIDA",
             "   AND NOTA.SITUACAO = 'I'",
             " GROUP BY"})
        s.push_back(l);
    if (ximber) s.push_back("       PRODUTO.CODIGO_PRODUTO || '/' || EMPRESA.SIF,");
    s.push_back("       ITEM.DESCRICAO, PRODUTO.DESCRICAO_CERTIFICADO, ITEM.CODIGO_UNIDADE_MEDIDA,");
    s.push_back("       EMPRESA.CIDADE || ' - ' || EMPRESA.UF, EMPRESA.CIDADE, EMPRESA.ENDERECO, EMPRESA.RAZAO_SOCIAL,");
    s.push_back("       EMPRESA.ESTABELECIMENTO_ORIGEM, PRODUTO.ESPECIE_VOLUME, ITEM.CODIGO_PRODUTO, NOTA.NOTA_SAIDA,");
    s.push_back(ximber ? "       EMPRESA.SIF) X" : "       EMPRESA.SIF, NOTA.DATA_EMISSAO) X");
    s.push_back(" ORDER BY DESCRICAO");
    return s;
}

// Page setup of one layout. The markers let an entry set only some values and leave the rest of
// the printer's setup alone.
struct Geometria {
    const char* nome;
    int linhas, colunas;          // 0: as is
    int lpp = -1, fonte = -1;     // -1: as is
};

// Looked up by the trimmed imprime_guia_transito setting. The two entries with zeros change
// nothing, because B_VisualizaClick handles those names before it searches; the null names at the
// end are filler that procura skips.
constexpr std::array<Geometria, 14> GeometriaGuia{{
    {"ex_impressao_guia_transito_velmora", 57, 155, print::Oito, print::S20cpp},
    {"ex_ImpressaoGuiaTransitoVelmoraDolvik", 57, 155, print::Oito, print::S20cpp},
    {"ex_impressao_guia_transito_velmora_fannor", 57, 155, print::Oito, print::S20cpp},
    {"ex_impressao_guia_transito_dolvik", 44, 136, print::Seis, print::S20cpp},
    {"ex_impressao_guia_transito_bexmor", 64, 160, print::Oito, print::S17cpp},
    {"ex_impressao_guia_transito_murvane", 51, 136, print::Seis, print::S17cpp},
    {"ex_ImpressaoGuiaTransitoTavesk", 48, 133, print::Seis, print::S17cpp},
    {"ex_impressao_guia_transito_gandrel", 64, 133, print::Oito, print::S17cpp},
    {"ex_impressao_guia_transito_ximber_vastrel", 48, 136},
    // by product kind, below
    {"ex_impressao_guia_transito_avulso_strovak", 0, 0},
    {"ex_impressao_guia_transito_pelqua_alimentos", 0, 0},
    {nullptr, 0, 0}, {nullptr, 0, 0}, {nullptr, 0, 0},
}};

// Looked up by the imprime_certificado_inspecao setting. A new layout needs its name here exactly
// as configured and the array size raised; an unlisted one gets only its page length set.
constexpr std::array<Geometria, 10> GeometriaCertificado{{
    {"ex_impressao_certificado_sanitario_velmora", 57, 155, print::Oito, print::S20cpp},
    {"ex_impressao_certificado_sanitario_orvask", 57, 155, print::Oito, print::S20cpp},
    {"ex_impressao_certificado_sanitario_velmora_fannor", 57, 155, print::Oito, print::S20cpp},
    {"ex_ImpressaoCertificadoSanitarioVelmoraDolvik", 57, 155, print::Oito, print::S20cpp},
    {"ex_impressao_certificado_sanitario_velmora_wistral", 57, 155, print::Oito, print::S20cpp},
    {"ex_impressao_certificado_sanitario_bexmor", 64, 160, print::Oito, print::S17cpp},
    {"ex_impressao_certificado_sanitario_tavesk", 48, 133, print::Seis, print::S17cpp},
    {"ex_impressao_certificado_sanitario_gandrel", 64, 133, print::Oito, print::S17cpp},
    {"ex_impressao_certificado_sanitario_avulso_strovak", 44, 136, print::Seis, print::S17cpp},
    {"ex_impressao_certificado_sanitario_pelqua_alimentos", 48, 136, print::Seis, print::S17cpp},
}};

void aplica(print::MatrixPrinter& p, const Geometria& g)
{
    if (g.linhas) p.TamanhoQteLinhas = g.linhas;
    if (g.colunas) p.TamanhoQteColunas = g.colunas;
    if (g.lpp >= 0) p.TamanhoQteLPP = print::TamanhoLPP(g.lpp);
    if (g.fonte >= 0) p.FonteTamanhoPadrao = print::TamanhoFonte(g.fonte);
}

// A template because the tables differ in length. The comparison is exact, case included. The
// pointer returned refers to a constant table and stays valid; null means that the name is not
// listed.
template <class Tabela> const Geometria* procura(const Tabela& t, const std::string& nome)
{
    for (const Geometria& g : t)
        if (g.nome && nome == g.nome) return &g;
    return nullptr;
}

std::string texto(const data::Value& v) { return v.isNull() ? std::string() : v.string(); }

} // namespace

TF_Rel_Nota_Avulsa_Certificado_Inspecao* F_Rel_Nota_Avulsa_Certificado_Inspecao = nullptr;

std::string SifDaInstalacao(const std::string& nome)
{
    return files::Settings().readString("Software\\Varquel\\preferencias\\ImpressaoCertificado", nome, "0000");
}

TF_Rel_Nota_Avulsa_Certificado_Inspecao::TF_Rel_Nota_Avulsa_Certificado_Inspecao(ui::Component* owner)
    : TF_Print_Form(owner)
{
    setName("F_Rel_Nota_Avulsa_Certificado_Inspecao");
    setCaption("Parâmetros de Impressão do Certificado / Guia");
    rgTipoDocumento = create<ui::RadioGroup>("rgTipoDocumento", this, "Tipo Documento");
    rgTipoDocumento->setAlign(ui::Align::Top);
    rgTipoDocumento->columns = 2;
    rgTipoDocumento->setItems({"Guia Trânsito", "Certificado Sanitário"});
    // Values follow the order of the items. B_VisualizaClick goes by position, with 0 as the
    // guide, so the items can't be reordered on their own.
    rgTipoDocumento->values = {"0", "1"};
    // One line per group of fields, each field after its caption.
    int linhas = 0;
    auto linha = [&] {
        auto* p = create<ui::Panel>("pnlLinha" + std::to_string(++linhas), this);
        p->setAlign(ui::Align::Top);
        p->bevel = false;
        return p;
    };
    ui::Panel* l = linha();
    auto* lblSerie = create<ui::Label>("lblSerie", l, "Série");
    edSerie = create<ui::Edit>("edSerie", l);
    edSerie->setText("1");
    lblSerie->focusControl = edSerie;
    auto* lblGraus = create<ui::Label>("lblGraus", l, "Graus");
    edGrau1 = create<ui::Edit>("edGrau1", l);
    edGrau1->setText("0");
    lblGraus->focusControl = edGrau1;
    edGrau2 = create<ui::Edit>("edGrau2", l);
    edGrau2->setText("GRAUS");
    auto* lblVias = create<ui::Label>("lblVias", l, "Vias");
    edVias = create<ui::NumberEdit>("edVias", l);
    edVias->setDecimals(0);
    edVias->setDisplayFormat(",0");
    edVias->setValue(3);
    lblVias->focusControl = edVias;

    l = linha();
    auto* lblHoraLacre = create<ui::Label>("lblHoraLacre", l, "Hora Lacre");
    AdrockDateTimeEdit3 = create<ui::DateEdit>("AdrockDateTimeEdit3", l);
    AdrockDateTimeEdit3->showDate = false;
    AdrockDateTimeEdit3->showTime = true;
    AdrockDateTimeEdit3->setDate(rtl::DateTime());
    lblHoraLacre->focusControl = AdrockDateTimeEdit3;
    auto* lblNumeroLacre = create<ui::Label>("lblNumeroLacre", l, "Número Lacre");
    edNumeroLacre = create<ui::Edit>("edNumeroLacre", l);
    lblNumeroLacre->focusControl = edNumeroLacre;

    l = linha();
    auto* lblEstabelecimento = create<ui::Label>("lblEstabelecimentoOrigem", l, "Estabelecimento de Origem");
    edtEstabelecimentoOrigem = create<ui::Edit>("edtEstabelecimentoOrigem", l);
    edtEstabelecimentoOrigem->setCharCase(ui::CharCase::Upper);
    edtEstabelecimentoOrigem->setWidth(320);
    lblEstabelecimento->focusControl = edtEstabelecimentoOrigem;

    l = linha();
    auto* lblMeio = create<ui::Label>("lblMeioTransporte", l, "Meio Transporte");
    edMeioTransporte = create<ui::Edit>("edMeioTransporte", l);
    edMeioTransporte->setCharCase(ui::CharCase::Upper);
    lblMeio->focusControl = edMeioTransporte;
    auto* lblPlaca = create<ui::Label>("lblPlaca", l, "Placa");
    edPlaca = create<ui::Edit>("edPlaca", l);
    edPlaca->setCharCase(ui::CharCase::Upper);
    lblPlaca->focusControl = edPlaca;
    LblSIF = create<ui::Label>("LblSIF", l, "SIF");
    EdtSif = create<ui::Edit>("EdtSif", l);
    LblSIF->focusControl = EdtSif;
    // Read once here, so a changed setting shows only in a window created later.
    Sifs = {SifDaInstalacao("SifCertificado"), SifDaInstalacao("SifBexmor"), SifDaInstalacao("SifMurvane")};

    l = linha();
    auto* lblObservacoes = create<ui::Label>("lblObservacoes", l, "Observações");
    Memo1 = create<ui::Memo>("Memo1", l);
    Memo1->setFont(ui::Font{"Courier New", 8});
    Memo1->setWidth(560);
    Memo1->setHeight(90);
    lblObservacoes->focusControl = Memo1;

    Q_Relatorio = create<data::Query>("Q_Relatorio");
    Q_Relatorio->sql = sqlRelatorio(false);
    Q_RelatorioXimber = create<data::Query>("Q_RelatorioXimber");
    Q_RelatorioXimber->sql = sqlRelatorio(true);
    Q_Verifica_Imprime_Dados = create<data::Query>("Q_Verifica_Imprime_Dados");
    Q_Verifica_Imprime_Dados->sql = {
        "/* Verifica se a empresa imprimi ou não determinados dados no Certificado*/",
        "SELECT IMPRIME_DADOS_CERTIFICADO, CODIGO_EMPRESA", "  FROM KALDO_VEN.PARAMETROS",
        " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"};
    Q_Parametro_Impressao = create<data::Query>("Q_Parametro_Impressao");
    Q_Parametro_Impressao->sql = {"SELECT /*PRG 6005*/", "       NVL(SERIE_CERTIFICADO, 1) SERIE,",
                                  "       NVL(GRAUS_CERTIFICADO, 0) GRAUS,", "       NVL(VIAS_CERTIFICADO, 3) VIAS,",
                                  "       INFORMAR_NUMERO_SIF", "  FROM KALDO_VEN.PARAMETROS",
                                  " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"};

    RDprint1.Margem = print::Margens{10, 10, 10, 10};
    RDprint1.ModeloImpressao = print::Epson;
    RDprint1.UsaGerenciadorImpr = true;
    RDprint1.SemAcento = true;
    RDprint1.PortaComunicacao = "LPT1";
    RDprint1.Copias = 1;
    RDprint1.OpcoesPreview = print::OpcoesPreviewT{false, print::Ativo, print::Ativo, "Rdprint Preview", 100,
                                                   print::clBlack, print::clWhite};
    RDprint1.CaptionSetup = "Configuração da Impressora";
    RDprint1.Titulo = "Gerado por RDprint";

    // Both buttons share one handler, which tells them apart by the component passed.
    B_Visualiza->onClick = [this] { B_VisualizaClick(B_Visualiza); };
    B_Imprime->onClick = [this] { B_VisualizaClick(B_Imprime); };
    onShow = [this] { FormShow(); };
}

// May run again for another invoice, hence each query is closed before its parameter changes.
// Q_Verifica_Imprime_Dados stays open after the method returns, while Q_Parametro_Impressao is
// closed once its values are in the fields.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::FormShow()
{
    TF_Print_Form::FormShow();
    Q_Verifica_Imprime_Dados->close();
    Q_Verifica_Imprime_Dados->paramByName("CODIGO_EMPRESA").setFloat(NotaAvulsa.CODIGO_EMPRESA);
    Q_Verifica_Imprime_Dados->open();

    Q_Parametro_Impressao->close();
    Q_Parametro_Impressao->paramByName("CODIGO_EMPRESA").setFloat(NotaAvulsa.CODIGO_EMPRESA);
    Q_Parametro_Impressao->open();
    edSerie->setText(Q_Parametro_Impressao->fieldByName("SERIE").asString());
    edGrau1->setText(Q_Parametro_Impressao->fieldByName("GRAUS").asString());
    edVias->setText(Q_Parametro_Impressao->fieldByName("VIAS").asString());
    if (!Q_Parametro_Impressao->isEmpty() && Q_Parametro_Impressao->fieldByName("INFORMAR_NUMERO_SIF").asInteger() == 1) {
        EdtSif->setVisible(true);
        LblSIF->setVisible(true);
        data::Query q;
        q.sql = {" SELECT SIF ", "   FROM KALDO_FIS.EMPRESA ", "  WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA "};
        q.paramByName("CODIGO_EMPRESA").setValue(U_KALDO::CurrentCompany());
        q.open();
        if (!q.isEmpty() && !q.fieldByName("SIF").isNull()) EdtSif->setText(q.fieldByName("SIF").asString());
        else EdtSif->setText("");
    } else {
        // Cleared as well as hidden, so that a number from an earlier showing can't linger in the
        // field.
        EdtSif->setText("");
        EdtSif->setVisible(false);
        LblSIF->setVisible(false);
    }
    Q_Parametro_Impressao->close();
}

// Checks the document type, loads the products, sets the page and only then opens the printer, so
// the early exits leave no print job behind. The page setup lives in RDprint1 and outlasts the
// click; the next one starts from it.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::B_VisualizaClick(ui::Component* Sender)
{
    if (rgTipoDocumento->itemIndex() < 0) {
        ui::messageDlg("Informe o tipo de Documento para imprimir!", ui::MsgType::Information, ui::Buttons_OK);
        return;
    }
    std::string guia = rtl::trim(texto(U_KALDO::ConfigValue("imprime_guia_transito")));
    // This layout runs on the statement with CODIGO_PRODUTO_SIF and without DATA_EMISSAO. The swap
    // precedes the parameter assignment and depends on the guide setting alone, so it also applies
    // when a certificate is printed.
    if (guia == "ex_impressao_guia_transito_dolvik") Q_Relatorio->sql = Q_RelatorioXimber->sql;

    Q_Relatorio->close();
    // Despite its name, the parameter takes the sequential key, as the WHERE clause compares it
    // with SEQUENCIAL_NOTA_SAIDA. The invoice number would select another invoice or none.
    Q_Relatorio->paramByName("NOTA_SAIDA").setFloat(NotaAvulsa.SEQUENCIAL_NOTA_SAIDA);
    Q_Relatorio->open();
    if (Q_Relatorio->isEmpty()) {
        ui::messageDlg("Não há produtos para imprimir!", ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // The sender alone decides between preview and direct printing, replacing whatever the last
    // click set.
    RDprint1.OpcoesPreview.Preview = Sender == B_Visualiza;

    if (rgTipoDocumento->itemIndex() == 0) {
        // Defaults for a guide missing from the table; a listed one with its own sizes overwrites
        // them below.
        RDprint1.TamanhoQteLinhas = 44;
        RDprint1.TamanhoQteColunas = 136;
        if (guia == "ex_impressao_guia_transito_avulso_strovak") {
            // The page depends on the products: 1 gives 63 lines by 140 columns at eight lines per
            // inch, any other value 44 by 136 at six. The answer is also kept in the window.
            layout_comestivel = VerificaProdutoComestivelNaoComestivel();
            bool comestivel = layout_comestivel == 1;
            aplica(RDprint1, {nullptr, comestivel ? 63 : 44, comestivel ? 140 : 136,
                              comestivel ? print::Oito : print::Seis, print::S17cpp});
        } else if (guia == "ex_impressao_guia_transito_pelqua_alimentos") {
            // The page is the same for both kinds; the call still matters, because it records
            // layout_comestivel and aborts when no registered product is found.
            layout_comestivel = VerificaProdutoComestivelNaoComestivel();
            aplica(RDprint1, {nullptr, 44, 136, print::Seis, print::S17cpp});
        } else if (const Geometria* g = procura(GeometriaGuia, guia)) {
            aplica(RDprint1, *g);
        }
        // ExecutaImpressaoGuia itself handles a layout that can't be loaded, so Fechar still runs
        // in that case.
        RDprint1.Abrir();
        ExecutaImpressaoGuia();
        RDprint1.Fechar();
    } else {
        std::string certificado = rtl::trim(texto(U_KALDO::ConfigValue("imprime_certificado_inspecao")));
        // An unlisted certificate gets 44 lines only; columns, spacing and font stay as they are,
        // whereas the guide branch also sets 136 columns.
        if (const Geometria* g = procura(GeometriaCertificado, certificado)) aplica(RDprint1, *g);
        else RDprint1.TamanhoQteLinhas = 44;
        RDprint1.Abrir();
        ExecutaImpressaoCertificado();
        RDprint1.Fechar();
    }
}

// Only a certificate or guide entry point gets the window: another kind expects another
// argument.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ChamaEntrada(const std::string& nome)
{
    // An unknown name and a wrong kind raise the same error, so the callers need one handler.
    const shell::EntradaImpressao* e = shell::entradaImpressao(nome);
    if (!e || (e->tipo != shell::TipoImpressao::CertificadoSanitario && e->tipo != shell::TipoImpressao::GuiaTransito))
        throw shell::ErroCarregandoDll();
    // The kind must be verified before this cast, because calling through a mismatched signature
    // is undefined behaviour. The argument is the address of a member, so the window has to
    // outlive the call.
    reinterpret_cast<shell::EntradaImpressao1>(shell::EntradaPorNome(nome, 1))(&Referencia);
}

// Reads the setting again instead of taking the name from the click. Only the loading error is
// turned into a message; anything else thrown goes on to the caller.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ExecutaImpressaoCertificado()
{
    try {
        ChamaEntrada(rtl::trim(texto(U_KALDO::ConfigValue("imprime_certificado_inspecao"))));
    } catch (const shell::ErroCarregandoDll&) {
        ui::messageDlg("Não foi possível executar a impressão do(s) certificado(s) sanitário!", ui::MsgType::Error,
                       ui::Buttons_OK);
    }
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ExecutaImpressaoGuia()
{
    try {
        ChamaEntrada(rtl::trim(texto(U_KALDO::ConfigValue("imprime_guia_transito"))));
    } catch (const shell::ErroCarregandoDll&) {
        ui::messageDlg("Não foi possível executar a impressão da(s) guia(s) de transito!", ui::MsgType::Error,
                       ui::Buttons_OK);
    }
}

// The layout must first store the opening record's names in Consignatario_Ini and Destino_Ini. The
// first call settles ImprimeDiversos; later calls refresh only the two _Fim names. Both names have
// to differ: two consignees with the same destination leave it false.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::VerificaDiversos()
{
    Consignatario_Fim = Q_Relatorio->fieldByName("CONSIGNATARIO").asString();
    Destino_Fim = Q_Relatorio->fieldByName("DESTINO").asString();
    if (!ChecouDiversos) {
        ImprimeDiversos = Consignatario_Ini != Consignatario_Fim && Destino_Ini != Destino_Fim;
        ChecouDiversos = true;
    }
}

// Line breaks turn into blanks instead of being dropped, so "AB\r\nCD" becomes AB, two blanks and
// CD, still six characters, and columns hold. The cast to unsigned keeps bytes above 127 from
// counting as blanks where char is signed.
std::string TF_Rel_Nota_Avulsa_Certificado_Inspecao::RemoveChar(const std::string& Line) const
{
    // Length without leading and trailing blanks and control characters.
    std::size_t ini = 0, fim = Line.size();
    while (ini < fim && static_cast<unsigned char>(Line[ini]) <= ' ') ++ini;
    while (fim > ini && static_cast<unsigned char>(Line[fim - 1]) <= ' ') --fim;
    std::string r = Line;
    for (std::size_t i = 0; i < fim - ini && i < r.size(); ++i)
        if (r[i] == '\r' || r[i] == '\n') r[i] = ' ';
    return r;
}

// DISTINCT, with a null COMESTIVEL counted as 0, yields a single row when the products share one
// value.
int TF_Rel_Nota_Avulsa_Certificado_Inspecao::VerificaProdutoComestivelNaoComestivel()
{
    return VerificaProdutoComestivelNaoComestivel("SELECT /*PRG#8939*/ DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ");
}

// The opening line must select a column named COMESTIVEL, which the last statement reads. The
// inner joins drop items without a registered product, so an invoice may have rows in Q_Relatorio
// and still abort here.
int TF_Rel_Nota_Avulsa_Certificado_Inspecao::VerificaProdutoComestivelNaoComestivel(const char* primeiraLinha) const
{
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql = {primeiraLinha,
              "  FROM KALDO_MAT.NOTA_SAIDA NOTA ",
              "     , KALDO_MAT.ITEM_NOTA_SERVICO ITEM ",
              "     , KALDO_VEN.PRODUTO PROD",
              " WHERE NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA",
              "   AND ITEM.CODIGO_PRODUTO        = PROD.CODIGO_PRODUTO ",
              "   AND NOTA.NOTA_SAIDA            = :NOTA_SAIDA"};
    // Here the invoice number is compared, not the sequential key used for Q_Relatorio.
    q->paramByName("NOTA_SAIDA").setFloat(NotaAvulsa.NOTA_SAIDA);
    q->open();
    if (q->isEmpty()) {
        ui::messageDlg("Não há produtos para imprimir!", ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    return int(q->fieldByName("COMESTIVEL").asInteger());
}
