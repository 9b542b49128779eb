/*
 * Lets the user print or preview the papers that go with the selected CT-e: contract, declaration,
 * freight letter and fuelling orders. The console puts the selected ids under key 16 before it
 * shows the window, whose query then finds which papers exist for them and ticks the matching
 * boxes. A click on either button checks all listed CT-e before it starts any paper. Contracts and
 * declarations are run here from templates, one CT-e at a time under key 17, while the other two
 * go back to the console's own methods.
 */
#include "edoc/U_eDocImpressaoDocumentos.h"

#include <filesystem>

#include "edoc/U_ImprimeDocumento.h"
#include "edoc/U_eDoc.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/files/Folders.h"
#include "platform/ui/Driver.h"

using ui::MsgType;

namespace {

// The rows of the CT-e of key 16: the contract of a subcontracted trip, the declaration of the
// taker's carrier template, the freight letter and the trip's fuelling orders.
data::Strings sqlDocumentos() {
    // A template the user may run: the user is in the group of its folder.
    const std::string doGrupo =
        "   AND EXISTS (SELECT 1 FROM KALDO.GRUPO_DOCUMENTO_PASTA GP"
        "                 JOIN KALDO.GRUPO_DOCUMENTO_USUARIO GU ON GU.ID_GRUPO_DOCUMENTO = GP.ID_GRUPO_DOCUMENTO"
        "                WHERE GP.ID_GRUPO_DOCUMENTO_PASTA = MD.ID_GRUPO_DOCUMENTO_PASTA AND GU.USUARIO = TRIM(USER))";
    // The subcontracted carrier is not the company itself.
    const std::string naoEmpresa =
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ENTIDADE E"
        "                     JOIN KALDO_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = E.ID_ENTIDADE"
        "                     JOIN KALDO_FIS.EMPRESA EM ON KALDO.SO_NUMERO(EM.CGC) = KALDO.SO_NUMERO(E.CPF_CNPJ)"
        "                    WHERE E.CODIGO_ENTIDADE = C.SUBCONTRATADO_ID_ENTIDADE)";
    // The same four columns stand in every branch of the union, where column count and order must
    // agree; a column added to one SELECT has to be added to all.
    const std::string cte = "C.ID_CTE, C.SITUACAO, C.FORMA_EMISSAO, C.NUMERO_DOCUMENTO";
    const std::string daLista = "C.ID_CTE IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 16)";
    // Each branch adds the rows of one kind of paper, told apart by TIPO, so one CT-e can give
    // several rows. CA and AB rows carry 0 and empty values in the template columns because no
    // template is run for them. In the DE branch DECODE picks the taker's entity by role: 3 takes
    // DESTINATARIO_ID_ENTIDADE, and a role outside 0 to 4 gives NULL, which joins to nothing.
    // Within a CT-e the sort gives AB, CA, CO, DE.
    return {
        "SELECT * FROM (",
        "SELECT MD.ID_MODELO_DOCUMENTO, 'CO' TIPO, MD.NOME_ARQUIVO || '-' || C.ID_CTE NOME_ARQUIVO, MD.MODELO,",
        "       MD.TIPO TIPO_DOCUMENTO, " + cte + ", MD.DESCRICAO",
        "  FROM KALDO_FIS.CTE C",
        "  JOIN KALDO_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
        "  JOIN KALDO.MODELO_DOCUMENTO MD ON MD.ID_MODELO_DOCUMENTO = P.ID_MODELO_DOCUMENTO_CONTRATO",
        " WHERE " + daLista + " AND C.TIPO_CTE IN (0, 3)",
        "   AND EXISTS (SELECT 1 FROM KALDO_FIS.CTE_VIAGEM_PEDIDO VP",
        "                 JOIN KALDO_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = VP.ID_CTE_VIAGEM",
        "                WHERE VP.ID_CTE = C.ID_CTE AND NVL(V.SUBCONTRATACAO, 0) = 1)",
        doGrupo,
        naoEmpresa,
        "UNION ALL",
        "SELECT MD.ID_MODELO_DOCUMENTO, 'DE' TIPO, MD.NOME_ARQUIVO || '-' || C.ID_CTE, MD.MODELO, MD.TIPO,",
        "       " + cte + ", MD.DESCRICAO",
        "  FROM KALDO_FIS.CTE C",
        "  JOIN KALDO_VEN.DOCUMENTOS_TRANSPORTADORA DT ON DT.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
        "   AND DT.ID_ENTIDADE = DECODE(C.TOMADOR_PAPEL, 0, C.REMETENTE_ID_ENTIDADE, 1, C.EXPEDIDOR_ID_ENTIDADE,",
        "                               2, C.RECEBEDOR_ID_ENTIDADE, 3, C.DESTINATARIO_ID_ENTIDADE,",
        "                               4, C.TOMADOR_ID_ENTIDADE)",
        "  JOIN KALDO.MODELO_DOCUMENTO MD ON MD.ID_MODELO_DOCUMENTO = DT.ID_MODELO_DOCUMENTO",
        " WHERE " + daLista + " AND C.TIPO_CTE IN (0, 3)",
        "   AND NOT EXISTS (SELECT 1 FROM KALDO_FIS.CTE S WHERE S.ID_CTE_SUBSTITUIDO = C.ID_CTE)",
        doGrupo,
        "UNION ALL",
        "SELECT 0, 'CA', '', NULL, '', " + cte + ", NULL",
        "  FROM KALDO_FIS.CTE C",
        " WHERE " + daLista + " AND C.TIPO_CTE IN (0, 3)",
        "   AND EXISTS (SELECT 1 FROM KALDO_FIS.CTE_CARTA_FRETE CF WHERE CF.ID_CTE = C.ID_CTE)",
        naoEmpresa,
        "UNION ALL",
        "SELECT 0, 'AB', '', NULL, '', " + cte + ", NULL",
        "  FROM KALDO_FIS.CTE C",
        " WHERE " + daLista,
        "   AND EXISTS (SELECT 1 FROM KALDO_FIS.CTE_VIAGEM_ABASTECIMENTO A WHERE A.ID_CTE_VIAGEM = C.ID_CTE_VIAGEM)",
        ") ORDER BY ID_CTE, TIPO"};
}

} // namespace

// Both buttons share one handler and are told apart by the pointer passed to it. The boxes sit at
// heights 12, 36, 60 and 84, so topo ends at 108 and the window is 188 high; a fifth box in the
// list would raise it by 24.
TF_eDocImpressaoDocumentos::TF_eDocImpressaoDocumentos(ui::Component* owner, TF_eDoc& console)
    : TF_Print_Form5(owner), console_(console) {
    setName("F_eDocImpressaoDocumentos");
    setCaption("Impressão de Documentos");
    pnlDocumentos = create<ui::Panel>("pnlDocumentos", this);
    pnlDocumentos->setAlign(ui::Align::Client);
    chkContrato = create<ui::CheckBox>("chkContrato", pnlDocumentos, "Contrato Prestação Serviço");
    chkDeclaracao = create<ui::CheckBox>("chkDeclaracao", pnlDocumentos, "Declaração");
    chkCartaFrete = create<ui::CheckBox>("chkCartaFrete", pnlDocumentos, "Carta Frete");
    chkAbastecimento = create<ui::CheckBox>("chkAbastecimento", pnlDocumentos, "Abastecimento Viagem");
    int topo = 12;
    for (ui::CheckBox* c : {chkContrato, chkDeclaracao, chkCartaFrete, chkAbastecimento}) {
        c->setBounds(16, topo, 220, 17);
        topo += 24;
    }
    setBounds(0, 0, 280, topo + 80);
    ppQ_Reports = create<data::Query>("ppQ_Reports");
    ppQ_Reports->sql = sqlDocumentos();
    B_Visualiza->onClick = [this] { B_VisualizaClick(B_Visualiza); };
    B_Imprime->onClick = [this] { B_VisualizaClick(B_Imprime); };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
}

void TF_eDocImpressaoDocumentos::FormCreate() {
    TF_Print_Form5::FormCreate();
    DiretorioTemp = files::tempFolder().string();
}

// Maps the TIPO codes of the query to their boxes. An unknown code gives a null pointer, which
// FormShow skips.
ui::CheckBox* TF_eDocImpressaoDocumentos::caixaDoTipo(const std::string& tipo) const {
    if (tipo == "CO") return chkContrato;
    if (tipo == "DE") return chkDeclaracao;
    if (tipo == "CA") return chkCartaFrete;
    if (tipo == "AB") return chkAbastecimento;
    return nullptr;
}

// The query is reopened on each showing so that it reads the ids now under key 16. All boxes start
// cleared and disabled, and a box comes on when at least one row has its kind; with no rows none
// comes on, and a click then gives the warning about choosing a type.
void TF_eDocImpressaoDocumentos::FormShow() {
    TF_Print_Form5::FormShow();
    ppQ_Reports->close();
    ppQ_Reports->open();
    for (ui::CheckBox* c : {chkContrato, chkDeclaracao, chkCartaFrete, chkAbastecimento}) {
        c->setChecked(false);
        c->setEnabled(false);
    }
    for (ppQ_Reports->first(); !ppQ_Reports->eof(); ppQ_Reports->next())
        if (ui::CheckBox* c = caixaDoTipo(ppQ_Reports->fieldByName("TIPO").asString())) {
            c->setEnabled(true);
            c->setChecked(true);
        }
    ppQ_Reports->first();
}

// Checks come first and output after: the loop goes through every listed row, including kinds
// whose box is unticked, and the first unauthorised CT-e of normal issue stops the whole click.
// Thus nothing is printed for just part of the list.
void TF_eDocImpressaoDocumentos::B_VisualizaClick(ui::Button* Sender) {
    TF_Print_Form5::B_VisualizaClick();
    const bool imprimir = Sender == B_Imprime;
    if (!chkContrato->checked() && !chkDeclaracao->checked() && !chkCartaFrete->checked() &&
        !chkAbastecimento->checked()) {
        ui::messageDlg("É Necessário Informar um Tipo de Documento!", MsgType::Warning, ui::Buttons_OK);
        return;
    }
    // CT-e issued in a contingency mode go unauthorised; normally issued ones must be authorised.
    for (ppQ_Reports->first(); !ppQ_Reports->eof(); ppQ_Reports->next())
        if (ppQ_Reports->fieldByName("SITUACAO").asString() != "A" &&
            ppQ_Reports->fieldByName("FORMA_EMISSAO").asInteger() == 1) {
            ui::messageDlg("O CT-e " + ppQ_Reports->fieldByName("NUMERO_DOCUMENTO").asString() +
                               " Não esta com situação Autorizada! Por favor Verifique.",
                           MsgType::Warning, ui::Buttons_OK);
            return;
        }
    if (chkContrato->checked() || chkDeclaracao->checked()) executarModelos(imprimir);
    if (chkCartaFrete->checked()) console_.imprimeCartaFrete(imprimir);
    if (chkAbastecimento->checked()) console_.previewAbastecimentoViagem(imprimir);
    ui::messageBox("Processo Concluído!", ".:: Aviso ::.", MsgType::Information, ui::Buttons_OK);
}

// The contract and declaration templates, one CT-e at a time under key 17, run by the
// document-template engine (report templates, or word-processor templates merged by the
// office program).
void TF_eDocImpressaoDocumentos::executarModelos(bool imprimir) {
    cont = 0;
    ui::Released<TF_ImprimeDocumento> modelos(new TF_ImprimeDocumento(this));
    modelos->ImpressaoDireta = true;
    modelos->SemParametros = true;
    for (ppQ_Reports->first(); !ppQ_Reports->eof(); ppQ_Reports->next()) {
        std::string tipo = ppQ_Reports->fieldByName("TIPO").asString();
        // The query holds all four kinds, so CA and AB rows are passed over here, as are rows
        // whose box is unticked.
        if (!((tipo == "CO" && chkContrato->checked()) || (tipo == "DE" && chkDeclaracao->checked()))) continue;
        try {
            // Key 17 is emptied before each insert so that it holds this CT-e alone; without that,
            // the second document would also find the first CT-e there.
            U_KALDO::LimpaClausulaIn(17);
            U_KALDO::InsereClausulaIn(17, data::Value(ppQ_Reports->fieldByName("ID_CTE").asInteger()));
            ++cont;
        } catch (const std::exception&) {
            ui::messageBox("Problemas ao buscar o modelo. Verifique o cadastro de modelos!", ".:: Advertência ::.",
                           MsgType::Error, ui::Buttons_OK);
        }
        const double id = ppQ_Reports->fieldByName("ID_MODELO_DOCUMENTO").asFloat();
        // each CT-e's copy under the row's own name, so that an earlier CT-e's stays
        modelos->NomeArquivo = ppQ_Reports->fieldByName("NOME_ARQUIVO").asString();
        if (imprimir) modelos->ImprimeDocumentoSemTela(id, {}, modelos->B_Imprime);
        else modelos->VisualizaDocumentoSemTela(id, {}, modelos->B_Visualiza);
    }
}

// The console's "Documentos" of the CT-e and trip tabs: the selected CT-e under key 16.
void TF_eDoc::imprimirDocumentosCTe() {
    // Old ids are removed first, otherwise CT-e of an earlier selection would be listed again. An
    // empty selection still opens the window, with its boxes disabled.
    U_KALDO::LimpaClausulaIn(16);
    try {
        data::Query* selecao = selecionarCTe();
        for (selecao->first(); !selecao->eof(); selecao->next())
            U_KALDO::InsereClausulaIn(16, data::Value(selecao->fieldByName("ID_CTE").asInteger()));
    } catch (const std::exception&) {
        // the window shows what was listed
    }
    // The console is passed twice: as the owner of the window and as the object that prints the
    // freight letter and the fuelling orders.
    ui::Released<TF_eDocImpressaoDocumentos> janela(new TF_eDocImpressaoDocumentos(this, *this));
    janela->showModal();
}
