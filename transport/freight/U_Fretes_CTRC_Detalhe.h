#pragma once
// "Detalhes Fretes": one freight bill of the list, its parties, vehicle, price and totals,
// additional data and the invoices it transports; the list validates and saves it.
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_Fretes_CTRC;
class TF_Frete_CTRC_Nota;

class TF_Fretes_CTRC_Detalhe : public TF_DetailGrid2 {
public:
    // The owner is the list whose current bill the window edits.
    explicit TF_Fretes_CTRC_Detalhe(TF_Fretes_CTRC* lista);
    ~TF_Fretes_CTRC_Detalhe() override;

    TF_Fretes_CTRC* Lista;
    ui::PageControl* PageControl1;
    ui::TabSheet *tsCTRC, *tsAdicionais, *tsNotas;
    ui::GroupBox* gbMercadoria;
    ui::Label *lblRemetente, *lblEnderecoRemetente, *lblCidadeRemetente, *lblUFRemetente, *lblCPFRemetente,
        *lblInscricaoRemetente, *lblDestinatario, *lblCPFDestinatario, *lblInscricaoDestinatario, *lblNatureza,
        *lblPrecoFrete, *lblValorTonelada, *lblCidadePlaca, *lblColeta, *lblEntrega;
    ui::DbCheckBox *cbRuralRemetente, *cbRuralDestinatario;
    ui::Button *btnPropRemetente, *btnPropDestinatario;   // the property searches
    ui::Grid* grdNotas;
    ui::Button *b_nota_adiciona, *b_nota_modifica, *b_nota_exclui, *b_observacao_padrao, *b_condicoes;
    data::Query Q_FreteCTRCNota;
    data::UpdateSql UpdFreteCTRCNota;
    data::DataSource DS_FreteCTRCNota;
    data::Query *Q_NumeroCTRC, *Q_SerieCTRC;
    TF_Frete_CTRC_Nota* F_Frete_CTRC_Nota = nullptr;

    double Valor_Frete = 0;
    bool InicForm = false;
    data::Value v_old_id_preco_frete, v_old_natureza_carga, v_new_natureza_carga;

    // The edit of a column, by the column's name (null when the window has none).
    ui::Control* Campo(const std::string& coluna) const;
    // Brings the column's page to the front and focuses its edit.
    void FocaCampo(const std::string& coluna);

    void FormShow();
    void Calcula_Total();
    void Frete_Natureza_Operacao(int quemPaga, const std::string& ufRemetente, const std::string& ufDestinatario);
    void HabilitaBotoesVeiculo(bool habilita);
    void RemetenteExit();
    void DestinatarioExit();
    // The property search of the sender (true) or of the receiver; a choice runs the field's exit.
    void EscolhePropriedade(bool remetente);
    void PropRemetenteExit();
    void PropDestinatarioExit();
    void NaturezaCargaExit();
    void PrecoFreteEnter();
    void PrecoFreteExit();
    void ValorFreteEnter();
    void AliquotaExit();
    void SituacaoIcmsExit();
    void VeiculoExit();
    void UfPlacaExit();
    void CidadePlacaExit();
    void ConsignatarioExit();
    // The city's name and state in the label of the collection or delivery place.
    void LocalExit(const char* coluna, ui::Label* rotulo);
    void TransportadoraExit();
    void MotoristaExit();
    void DataEmissaoExit();
    void ObservacaoPadrao();
    void CondicoesEspeciais();
    void AbreNotas();
    void b_nota_adicionaClick();
    void b_nota_modificaClick();
    void b_nota_excluiClick();
    void Q_FreteCTRCNotaBeforePost();

    // A code field's search: the rows offered, the first column the code.
    struct Busca {
        const char* coluna;
        const char* sql;
    };
    static const Busca kBuscas[];
    void Pesquisa(const Busca& b);

private:
    static constexpr const char* kEntidades =
        "SELECT DISTINCT E.ID_ENTIDADE \"Entidade\", E.NOME \"Razão Social\", E.FANTASIA \"Fantasia\","
        " E.CPF_CNPJ \"CPF / CNPJ\" FROM KALDO_VEN.ENTIDADE E JOIN KALDO_VEN.RELACIONAMENTO_ENTIDADE RE"
        " ON RE.ID_ENTIDADE = E.ID_ENTIDADE WHERE RE.ID_TIPO_ENTIDADE IN (SELECT I.ID_TIPO_ENTIDADE"
        " FROM KALDO_VEN.ITEM_SETUP_ENTIDADE I JOIN KALDO_VEN.SETUP_ENTIDADE S ON S.ID_SETUP_ENTIDADE = I.ID_SETUP_ENTIDADE"
        " WHERE S.USERNAME = :USUARIO) ORDER BY 2";
    static constexpr const char* kCidades =
        "SELECT ID_CIDADE \"Código\", DESCRICAO \"Cidade\", UF \"UF\" FROM KALDO_FIN.CIDADE ORDER BY DESCRICAO";
    data::Field& campo(const char* c) const;
    // The rural property of the id through the list's query; false when there is none.
    bool AbrePropriedade(const data::Value& id);
    // Shows or hides a property field with its search; unticking empties the property.
    void MostraPropriedade(bool remetente, bool limpa);
    ui::DbEdit* edita(const char* nome, ui::Control* pai, const char* coluna, const char* titulo);
    // The freight bill's new number and series.
    data::Value ProximoNumero();
    std::string Serie();
};
