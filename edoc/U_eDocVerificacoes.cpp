// Small operations of the console that its roads call: manager settings and certificate
// expiry, technical-note dates, the EPEC timer, the billing-date and send-time checks,
// yes/no lookups, the return log, the CT-e grid selection and the commitment term.
#include "edoc/U_eDoc.h"
#include "edoc/U_ImprimeDocumento.h"

#include "framework/routines/Arquivos.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
using U_KALDO::detail::valor;

namespace {

// Expects a statement whose result is a count; a count of zero gives false and one or more gives
// true.
bool existe(std::initializer_list<std::string> sql, std::initializer_list<U_KALDO::detail::Bind> binds = {}) {
    return data::valueAsInteger(valor(sql, binds)) > 0;
}

} // namespace

// Manager settings -----------------------------------------------------------------

void TF_eDoc::VerificaVencimentoCertificado(const std::string& tipo) {
    // The whole check sits in one try: a failure of the manager call, of the answer or of the date
    // conversion ends in a dialog, and the caller goes on without an exception.
    try {
        // Both labels are reset first, otherwise the warning text and the red colour of an earlier
        // check would remain for a certificate that has no warning.
        lblInfoCertificado->setCaption("");
        lblInfoDataCertificado->setFontColor(ui::clNavy);
        double dias = Q_Parametros->fieldByName("QTD_DIAS_NOTIFICACAO").asFloat();
        std::string grupo = Q_Parametros->fieldByName("EDOC_GRUPO").asString();
        std::string cnpj = Q_Parametros->fieldByName("CNPJ").asString();
        std::string caminho = "/ManagerAPIWeb/" + tipo + "/modo?GETVENCIMENTOCERTIFICADO";
        // Only the nfse request carries the city name as well as the group and the CNPJ.
        if (tipo == "nfse") caminho += "&nomecidade=" + Q_Parametros->fieldByName("CIDADE").asString();
        caminho += "&Grupo=" + grupo + "&CNPJ=" + cnpj;
        std::string retorno = manager_.get(caminho);
        validaException(retorno);
        if (retorno.empty()) {
            lblInfoCertificado->setCaption("Data de Validade do Certificado não encontrada!");
            return;
        }
        lblInfoDataCertificado->setCaption(retorno);
        // The database does the subtraction, so its clock decides what today is and not that of
        // the workstation. TRUNC drops the time on both sides: a certificate that ends tonight
        // gives 0, one that ended yesterday evening gives -1.
        double faltam = data::valueAsFloat(
            valor({"SELECT TRUNC(TO_DATE(:validade, 'DD/MM/YYYY HH24:MI:SS')) - TRUNC(SYSDATE) FROM DUAL"},
                  {{"validade", Value(retorno)}}));
        std::string aviso;
        // The limit is strict. With QTD_DIAS_NOTIFICACAO at 30, 29 days left gives a warning and
        // 30 gives none. The last day and an expired certificate are reported whatever the limit
        // is, even when it is zero.
        if (faltam > 0 && faltam < dias) aviso = "Faltam " + rtl::intToStr(std::int64_t(faltam)) + " Dia(s) para vencer o Certificado Digital!";
        else if (faltam == 0) aviso = "O Certificado Digital Vence Hoje!";
        else if (faltam < 0) aviso = "O Certificado Digital expirou!";
        if (!aviso.empty()) {
            lblInfoCertificado->setCaption(aviso);
            lblInfoDataCertificado->setFontColor(ui::clRed);
        }
    } catch (const std::exception& e) {
        ui::messageDlg(std::string("Não foi possível localizar o certificado digital. Favor verifique o cadastro no "
                                   "Manager eDoc!\r") +
                           e.what(),
                       MsgType::Error, ui::Buttons_OK);
    }
}

// Besides returning the mode, this changes the form, but only when the manager reports FSDA: the
// environment label, the mode combo and the contingency reason box are set then. In the NORMAL
// case the controls stay as they were.
std::string TF_eDoc::retornaModoCTe() {
    std::string retorno = manager_.get("/ManagerAPIWeb/cte/modo?getconfig");
    validaException(retorno);
    // Upper case makes the two searches below independent of how the manager writes its keys.
    std::string u = rtl::upper(retorno);
    if (u.find("MODOOPERACAO=FSDA") == std::string::npos) return "NORMAL";
    size_t p = u.find("AMBIENTE=");
    // The key with its equals sign has 9 characters, so the environment digit is at p + 9. The
    // bounds check comes first because the answer may end right after the sign; for AMBIENTE=2 the
    // result is 2.
    std::string ambiente = p == std::string::npos || p + 9 >= u.size() ? std::string() : u.substr(p + 9, 1);
    lblAmbiente->setCaption(ambiente == "2" ? "Homologação" : "Produção");
    // The entry is chosen by position, so the second item of comboModo has to remain the
    // contingency mode.
    comboModo->setItemIndex(1);
    GroupBoxMotivoContingencia->show();
    return "CONTINGENCIA";
}

std::string TF_eDoc::retornaNumeroAutomatico(const std::string& tipo) {
    std::string t = rtl::upper(tipo);
    // An unknown document type returns an empty string before any request is sent, because the
    // type becomes part of the request path.
    if (t != "NFCE" && t != "NFE" && t != "MDFE" && t != "CTE") return {};
    return edoc::valorConfiguracao(manager_.get("/ManagerAPIWeb/" + rtl::lower(t) + "/modo?GetConfig=1"),
                                   "NumeroAutomatico");
}

// Key 1 of CLAUSULA_IN must already hold the invoices to be printed. One item whose unit differs
// from its taxable unit is enough to switch the setting on for the whole batch.
void TF_eDoc::definirImpressaoUnidadeTributada() {
    bool unidades = existe({"SELECT COUNT(*) FROM KALDO_NFE.ITEM_NOTA I",
                            " WHERE I.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)",
                            "   AND I.UNIDADE_MEDIDA <> I.UNIDADE_TRIBUTAVEL"});
    // One installation gets the setting whatever its items hold. The 0 is sent as well, so the
    // setting left by an earlier batch does not carry over to this one.
    std::string flag = unidades || U_KALDO::NomeInstalacao() == "STROVAK" ? "1" : "0";
    validaException(manager_.get("/ManagerAPIWeb/nfe/modo?ImprimirUnidadeTributada=" + flag));
}

// Technical notes ------------------------------------------------------------------

namespace {

// Shared by the two public lookups; the query passed in decides which database answers. It
// replaces that query's SQL. With no row or a null date the result is a default DateTime, which
// callers have to read as no date found.
rtl::DateTime vigencia(data::Query& q, const std::string& nota, double empresa, const std::string& modelo, double versao,
                       const std::string& ambiente) {
    q.sql = {"SELECT KALDO_PDV.DATAVIGENCIANOTATECNICA(:CODTECNICO, :EMPRESA, :MODELO_DOCUMENTO, :VERSAO, :AMBIENTE)",
             "       AS DATA_VIGENCIA FROM DUAL"};
    q.paramByName("CODTECNICO").setString(nota);
    q.paramByName("EMPRESA").setFloat(empresa);
    q.paramByName("MODELO_DOCUMENTO").setString(modelo);
    q.paramByName("VERSAO").setFloat(versao);
    q.paramByName("AMBIENTE").setString(ambiente);
    q.open();
    return q.isEmpty() || q.fieldByName("DATA_VIGENCIA").isNull() ? rtl::DateTime()
                                                                   : q.fieldByName("DATA_VIGENCIA").asDateTime();
}

} // namespace

rtl::DateTime TF_eDoc::dataVigenciaNotaTecnica(const std::string& nota, double empresa, const std::string& modelo,
                                                double versao, const std::string& ambiente) {
    data::Query q;
    return vigencia(q, nota, empresa, modelo, versao, ambiente);
}

rtl::DateTime TF_eDoc::dataVigenciaNotaTecnicaPDV(const std::string& nota, double empresa, const std::string& modelo,
                                                   double versao, const std::string& ambiente,
                                                   const std::string& bancoPDV) {
    // The query is bound to the point-of-sale database named by the caller; apart from that the
    // lookup is the same as the one above.
    data::Query q(bancoPDV);
    return vigencia(q, nota, empresa, modelo, versao, ambiente);
}

rtl::DateTime TF_eDoc::dataVigenciaNotaTecnicaMDFe(const std::string& nota, double versao, double id_mdfe) {
    double empresa = 0;
    std::string modelo;
    // An MDF-e that is not found gives this fixed date in place of an error. notaTecnicaVigente
    // compares against the same date, so the two have to be changed together.
    if (!dadosMDFe(id_mdfe, empresa, modelo)) return rtl::DateTime::encode(2021, 1, 1);
    return dataVigenciaNotaTecnica(nota, empresa, modelo, versao, ambienteLetra());
}

bool TF_eDoc::notaTecnicaVigente(const std::string& nota, double versao, double id_mdfe) {
    rtl::DateTime d = dataVigenciaNotaTecnicaMDFe(nota, versao, id_mdfe);
    // The first comparison is strict so that the fallback date of dataVigenciaNotaTecnicaMDFe
    // counts as not in force. The second lets a note apply from the very moment of its date,
    // measured by the server's clock.
    return d > rtl::DateTime::encode(2021, 1, 1) && !(d > U_KALDO::ServerDateTime());
}

bool TF_eDoc::notaTecnica2021001Vigente(double id_mdfe) { return notaTecnicaVigente("2021.001", 1.01, id_mdfe); }

// EPEC control and the disabled FS-DA ------------------------------------------

void TF_eDoc::HabilitarControleContingenciaEPEC(bool habilitar) {
    // The parameters are opened only when closed; while the query is open, its loaded rows are
    // used as they are.
    if (!Q_Parametros->active()) {
        Q_Parametros->paramByName("codigo_empresa").setInteger(empresaAtiva());
        Q_Parametros->open();
    }
    // With the control switched off or no parameter row, the timer is stopped even when habilitar
    // is true.
    if (Q_Parametros->isEmpty() || Q_Parametros->fieldByName("ATIVA_CONTROLE_EPEC").asInteger() != 1) {
        TimerStandBy->setEnabled(false);
        return;
    }
    std::int64_t intervalo = Q_Parametros->fieldByName("CONTROLE_EPEC_INTERVALO").asInteger();
    // A zero interval stops the timer, tells the user and then aborts, so the code after the call
    // in the caller does not run.
    if (intervalo == 0) {
        TimerStandBy->setEnabled(false);
        ui::messageDlg("Intervalo para o Controle de Contingência EPEC não configurado nos Parametros da NFe. Por favor "
                       "Verique!",
                       MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // The parameter is in minutes and the timer takes milliseconds: 5 becomes 300000. The interval
    // is set before the timer is enabled, so it never starts with the old one.
    TimerStandBy->setInterval(int(intervalo * 60000));
    TimerStandBy->setEnabled(habilitar);
}

void TF_eDoc::desabilitarModoEmissao(ui::ComboBox* lista, int indice, bool marcar) {
    // Does nothing when FS-DA is permitted, when the index is outside the list or when marcar is
    // false. There is no way back here: a false marcar does not enable an entry again.
    if (!lista || vPermiteContigenciaFSDA || indice < 0 || indice >= int(lista->items().size()) || !marcar) return;
    // Gives every item a value before one is indexed below; values that are added start as 0,
    // meaning not disabled.
    lista->values.resize(lista->items().size(), "0");
    // A value of 1 means the entry is already marked, so a second call does not append the suffix
    // twice.
    if (lista->values[size_t(indice)] == "1") return;
    // Records in the tag that the entry being disabled is the one currently selected.
    if (lista->itemIndex() == indice) lista->setTag(-1);
    lista->values[size_t(indice)] = "1";
    std::vector<std::string> itens = lista->items();
    itens[size_t(indice)] += " (Desabilitado)";
    // The values are copied before setItems and put back afterwards, so the disabled marks hold
    // whatever setItems does to them.
    std::vector<std::string> valores = lista->values;
    lista->setItems(itens);
    lista->values = valores;
}

bool TF_eDoc::permiteContingenciaFSDA(double empresa) {
    // MAX returns one row even when the company has no parameters; its null then becomes 1, so
    // contingency is permitted unless it is switched off explicitly.
    return data::valueAsInteger(valor({"SELECT NVL(MAX(PERMITE_CONTIGENCIA_FSDA), 1) FROM KALDO_VEN.PARAMETROS",
                                       " WHERE CODIGO_EMPRESA = :empresa"},
                                      {{"empresa", Value(empresa)}})) == 1;
}

// Console checks ---------------------------------------------------------------

void TF_eDoc::validarDataFaturamentoRomaneio() {
    // The check runs only when the billing-date parameter is 1 and the load list query is open.
    if (vParametroDataFaturamento != 1 || !Q_Romaneio->active()) return;
    for (Q_Romaneio->first(); !Q_Romaneio->eof(); Q_Romaneio->next()) {
        // Rows with another FORMA_EMISSAO are not checked. For the others, the first one that
        // validarDataFaturamento refuses ends the loop by its Abort, and the cursor stays on that
        // row.
        if (Q_Romaneio->fieldByName("FORMA_EMISSAO").asInteger() != 1) continue;
        validarDataFaturamento(vDataFaturamento, rtl::dateToStr(Q_Romaneio->fieldByName("DATA_SAIDA_ENTRADA").asDateTime()),
                               vCodigoEmpresa);
    }
}

bool TF_eDoc::VerificaBO(std::int64_t id_nfe) {
    // The link goes through the order, not the invoice: an occurrence item on the same order
    // counts, even if it was recorded for another invoice of that order.
    return existe({"SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA NS",
                   "  JOIN KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM B ON B.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
                   " WHERE NS.ID_NOTA_FISCAL = :id"},
                  {{"id", Value(id_nfe)}});
}

bool TF_eDoc::CTeComTitulosRecebidos(double id_cte) {
    // One title with any amount received is enough; a partial payment counts as much as a full
    // one.
    return existe({"SELECT COUNT(*) FROM KALDO_FIS.CTE_TITULO_RECEBER C",
                   " WHERE C.ID_CTE = :id",
                   "   AND KALDO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO_TODOS(C.SEQUENCIAL_TITULO_RECEBER) > 0"},
                  {{"id", Value(id_cte)}});
}

// Key 9 of CLAUSULA_IN must hold SEQUENCIAL_NOTA_SAIDA values here, not the ID_NOTA_FISCAL values
// that key 1 holds elsewhere. The answer is also true when the list is empty or the invoices have
// no titles at all, since it only says that no open one was found.
bool TF_eDoc::notasSemTitulosEmAberto() {
    return !existe({"SELECT COUNT(*) FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R",
                    "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER",
                    " WHERE R.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 9)",
                    "   AND T.DATA_BAIXA IS NULL"});
}

bool TF_eDoc::dadosMDFe(double id_mdfe, double& empresa, std::string& modelo) {
    auto q = U_KALDO::detail::abre({"SELECT CODIGO_EMPRESA, NVL(MODELO_CODIGO_DOCUMENTO, '58') MODELO",
                                    "  FROM KALDO_FIS.MDFE WHERE ID_MDFE = :id"},
                                   {{"id", Value(id_mdfe)}});
    // On false, empresa and modelo keep what the caller put in them, so the result has to be
    // checked before they are used.
    if (q->isEmpty()) return false;
    empresa = q->fieldByName("CODIGO_EMPRESA").asFloat();
    modelo = q->fieldByName("MODELO").asString();
    return true;
}

bool TF_eDoc::romaneioPossuiPedidoComLote(double sequencial_romaneio) {
    // One item with a lot row that names a product makes the whole load list count. The inner
    // joins narrow this: an item without an entry account, product, material or item type is not
    // considered.
    return existe({"SELECT COUNT(*) FROM KALDO_VEN.PEDIDO P",
                   "  JOIN KALDO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
                   "  JOIN KALDO_VEN.CONTA_CORRENTE_PRODUTO CP ON CP.SEQ_CONTA_CORRENTE = IP.SEQ_CONTA_CORRENTE_ENTRADA",
                   "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = CP.SEQUENCIAL_PRODUTO",
                   "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL",
                   "  JOIN KALDO_FIS.TIPO_ITEM_EFD T ON T.ID_TIPO_ITEM_EFD = M.ID_TIPO_ITEM_EFD",
                   " WHERE P.SEQUENCIAL_ROMANEIO = :romaneio",
                   "   AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO_LOTE L",
                   "                WHERE L.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO",
                   "                  AND L.SEQUENCIAL_PRODUTO IS NOT NULL)"},
                  {{"romaneio", Value(sequencial_romaneio)}});
}

// Lookups and the return log -------------------------------------------------------

bool TF_eDoc::existeGuiaRecolhimento(double id_ordem_compra_gado, double codigo_empresa) {
    // The company parameter is a gate: if it is missing or not 1, the answer is false and the
    // guides are not looked up.
    if (data::valueAsInteger(valor({"SELECT NVL(MAX(INFORMAR_GUIA_RECOLHIMENTO), 0)",
                                    "  FROM KALDO_PEC.PARAMETRO_ORDEM_COMPRA_GADO WHERE CODIGO_EMPRESA = :empresa"},
                                   {{"empresa", Value(codigo_empresa)}})) != 1)
        return false;
    // COUNT on the column skips nulls, so a guide row without a number does not count as a guide.
    return existe({"SELECT COUNT(NUMERO_GUIA) FROM KALDO_PEC.ORDEM_COMPRA_GUIA_REC_ICMS WHERE ID_ORDEM_COMPRA_GADO = :ordem"},
                  {{"ordem", Value(id_ordem_compra_gado)}});
}

double TF_eDoc::empresaNotaFiscal(double id_nota_fiscal) {
    return data::valueAsFloat(valor({"SELECT CODIGO_EMPRESA FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id"},
                                    {{"id", Value(id_nota_fiscal)}}));
}

std::string TF_eDoc::GetNomeDiretorioTemp() {
    try {
        return U_KALDO::PastaTemporaria();
    } catch (const std::exception&) {
        // An empty string tells the caller that no temporary folder could be determined.
        return {};
    }
}

void TF_eDoc::Registra_Log_Retorno(const std::string& form, const std::string& acao, const std::string& observacao) {
    data::Query q;
    // The block handles its own errors, so a failed insert is dropped silently and a log entry
    // cannot stop the operation being logged. Its COMMIT applies to the whole session, not just to
    // this insert.
    q.sql = {"BEGIN",
             "  INSERT INTO KALDO.LOG_KALDO (USUARIO, DATA, FORM, ACTION, OBSERVACAO)",
             "  VALUES (USER, SYSDATE, :form, :acao, :observacao);",
             "  COMMIT;",
             "EXCEPTION",
             "  WHEN OTHERS THEN NULL;",
             "END;"};
    q.paramByName("form").setString(form);
    q.paramByName("acao").setString(acao);
    q.paramByName("observacao").setString(observacao);
    q.execSql();
}

// Send-time checks and fiscal bookkeeping ----------------------------------------

bool TF_eDoc::validarTagsCTe(const std::string& numero, double id_cte) {
    bool ok = true;
    // Failures are collected instead of stopping at the first, so the user gets the full list in
    // one pass. The first one puts an empty line ahead to separate the block in the log, and each
    // one turns the result to false.
    auto falha = [&](const std::string& texto) {
        if (ok) exibirLog("", ui::clRed);
        ok = false;
        exibirLog("ERRO TAG CTe " + numero + texto, ui::clRed);
    };
    // A field with nothing but spaces counts as empty.
    auto vazio = [](data::Dataset& q, const char* campo) { return rtl::trim(q.fieldByName(campo).asString()).empty(); };

    data::Query& v = *Q_TagsCTeVeiculos;
    // Closed before the parameter is set, so that the open runs for this CT-e and does not keep
    // the rows of the previous one.
    v.close();
    v.paramByName("id_cte").setFloat(id_cte);
    v.open();
    if (v.isEmpty()) exibirLog("ERRO CTE: " + numero + ". É necessário informar um veículo.", ui::clBlack);
    for (v.first(); !v.eof(); v.next()) {
        std::string placa = v.fieldByName("PLACA_334").asString();
        // Counts characters, not kilograms: 999999 passes and 1000000, with seven, is refused.
        if (rtl::length(v.fieldByName("CAPKG_336").asString()) > 6)
            falha(".O campo Capacidade (KG) do Veículo " + placa + " ultrapassou 6 caracteres.");
        if (!validarUF(v.fieldByName("UF_342").asString())) falha(".O campo UF Placa do Veículo " + placa + " está incorreto.");
        if (!validarUF(v.fieldByName("UF_349").asString()))
            falha(".O campo UF do Proprietário do Veículo " + placa + " está incorreto.");
    }
    v.close();

    data::Query& c = *Q_TagsCTe;
    c.close();
    c.paramByName("id_cte").setFloat(id_cte);
    c.open();
    if (!c.isEmpty()) {
        const std::string base = ".O campo Base de Cálculo ICMS deverá ser preenchido.";
        const std::string aliquota = ".O campo Alíquota ICMS deverá ser preenchido.";
        const std::string valorImposto = ".O campo Valor Imposto ICMS deverá ser preenchido.";
        // Each CST field stands for one ICMS group, and a group is checked only when its CST is
        // present. A CT-e with CST_609 alone is not asked for the fields of the other two.
        if (!c.fieldByName("CST_609").isNull()) {
            if (vazio(c, "VBC_610")) falha(base);
            if (vazio(c, "PICMS_611")) falha(aliquota);
            if (vazio(c, "VICMS_612")) falha(valorImposto);
        }
        if (!c.fieldByName("CST_613").isNull()) {
            std::string r = rtl::trim(c.fieldByName("PREDBC_614").asString());
            // The reduction is compared as text, so the written zero 0.00 is refused just like a
            // blank.
            if (r.empty() || r == "0.00") falha(".O campo Alíquota Redução ICMS deverá ser preenchido.");
            if (vazio(c, "VBC_615")) falha(base);
            if (vazio(c, "PICMS_616")) falha(aliquota);
            if (vazio(c, "VICMS_617")) falha(valorImposto);
        }
        if (!c.fieldByName("CST_619").isNull()) {
            // This group has its own field names but reuses the three messages above, so the log
            // does not show which group failed.
            if (vazio(c, "VBCSTRET_620")) falha(base);
            if (vazio(c, "VICMSSTRET_621")) falha(valorImposto);
            if (vazio(c, "PICMSSTRET_622")) falha(aliquota);
        }
    }
    c.close();
    return ok;
}

bool TF_eDoc::verificarSefazParalisado(const std::string& retorno) {
    // Zero means the service is not reported as stopped. Any other code makes the result true,
    // though only 108 and 109 have a log text here.
    int codigo = edoc::servicoParalisado(retorno);
    if (codigo == 108) exibirLog("SEFAZ: Serviço paralizado Momentaneamente", ui::clRed);
    else if (codigo == 109) exibirLog("SEFAZ: Serviço paralizado sem Previsão", ui::clRed);
    return codigo != 0;
}

void TF_eDoc::validarDataFaturamento(const std::string& dataFaturamento, const std::string& dataDocumento,
                                     double empresa) {
    // Shows the reason and always throws, which is why the checks below need no return or else.
    // The caller is left by Abort; a normal return means the date was accepted.
    auto recusa = [](const std::string& texto) {
        ui::messageDlg(texto, MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    };
    rtl::DateTime faturamento = rtl::strToDate(dataFaturamento);
    rtl::DateTime documento = rtl::strToDate(dataDocumento);
    // MAX gives null when the day has no control row, and that is read below as a day that was
    // never opened. The time is cut on both sides, so only the calendar day is matched.
    Value situacao = valor({"SELECT MAX(SITUACAO) FROM KALDO_FIS.CONTROLE_DATA_FATURAMENTO",
                            " WHERE CODIGO_EMPRESA = :empresa AND TRUNC(DATA_FATURAMENTO) = :data"},
                           {{"empresa", Value(empresa)}, {"data", Value(faturamento.dateOnly())}});
    std::string s = data::valueAsString(situacao);
    // P is treated like a missing row and F as closed; any other status goes on to the comparison
    // of dates.
    if (s.empty() || s == "P") recusa("Operação não permitida! A Data de Faturamento escolhida não foi aberta! ");
    if (s == "F") recusa("Operação não permitida! A Data de Faturamento escolhida está Fechada! ");
    // Together with the next check this demands the same calendar day. For billing day 10, a
    // document of day 9 is refused here, one of day 11 below, and one of day 10 passes at any
    // hour.
    if (documento.dateOnly() < faturamento.dateOnly())
        recusa("Operação não permitida! A nota selecionada não pertence a mesma data de faturamento escolhida na tela "
               "principal! (Data Saída Nota: " +
               dataDocumento + " Data de Faturamento: " + dataFaturamento + ")");
    if (documento.dateOnly() > faturamento.dateOnly())
        recusa("A Data Movimento " + dataDocumento + " maior que a Data do Faturamento " + dataFaturamento);
}

double TF_eDoc::retornaDocumentoEmitidoForaSistema(double id_cte) {
    // A CT-e that does not exist or has no category gives 0, the same as one whose category is not
    // marked.
    return data::valueAsFloat(valor({"SELECT NVL(MAX(CT.DOCUMENTO_EMITIDO_FORA_SISTEMA), 0) FROM KALDO_FIS.CTE C",
                                     "  JOIN KALDO_FIS.CATEGORIA_CTE CT ON CT.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE",
                                     " WHERE C.ID_CTE = :id"},
                                    {{"id", Value(id_cte)}}));
}

void TF_eDoc::marcarCupomNaoTransmitido(double id_cupom, const std::string& bancoPDV) {
    try {
        data::Query q(bancoPDV);
        // The block commits on the point-of-sale connection by itself, so the change does not wait
        // for a commit by the caller.
        q.sql = {"BEGIN", "  UPDATE KALDO_PDV.CUPOM SET SITUACAO = 'B' WHERE ID_CUPOM = :id_cupom;", "  COMMIT;", "END;"};
        q.paramByName("id_cupom").setFloat(id_cupom);
        q.execSql();
    } catch (const std::exception& e) {
        // The error is raised again with the cause appended, so the caller learns that the coupon
        // was not marked.
        throw rtl::Exception(std::string("Problemas ao setar a situação da NFCe para Não Transmitido\r") + e.what());
    }
}

// Undoes the use of entry units by one outgoing invoice. It works from that invoice's own control
// rows, so it has to run before excluirControleICMSSTRetido deletes them.
void TF_eDoc::restaurarUnidadesICMSSTRetido(const std::string& notaSaida) {
    auto linhas = U_KALDO::detail::abre({"SELECT SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL",
                                         "  FROM KALDO_VEN.CONTROLE_ICMSST_RETIDO WHERE SEQUENCIAL_NOTA_SAIDA = :ns",
                                         " ORDER BY ID_CONTROLE_ICMSST_RETIDO"},
                                        {{"ns", Value(notaSaida)}});
    // The first control row decides for the whole invoice: without a positive entry invoice number
    // there, nothing is restored.
    if (linhas->isEmpty() || linhas->fieldByName("SEQUENCIAL_NOTA_ENTRADA").asFloat() <= 0) return;
    for (linhas->first(); !linhas->eof(); linhas->next()) {
        // Finds the control rows that other outgoing invoices have for the same entry and
        // material. RESTANTE is the quantity entered minus the units those others use; the invoice
        // being undone is left out of the sum, which is what gives its units back. With 100
        // entered and others using 30 and 20, the result is 50.
        auto outra = U_KALDO::detail::abre(
            {"SELECT C.ID_CONTROLE_ICMSST_RETIDO,",
             "       (SELECT NVL(SUM(I.QUANTIDADE), 0) FROM KALDO_MAT.ITEM_ENTRADA I",
             "         WHERE I.SEQUENCIAL_NOTA_ENTRADA = C.SEQUENCIAL_NOTA_ENTRADA AND I.CODIGO_MATERIAL = C.CODIGO_MATERIAL)",
             "       - (SELECT NVL(SUM(O.UNIDADES_UTILIZADAS), 0) FROM KALDO_VEN.CONTROLE_ICMSST_RETIDO O",
             "           WHERE O.SEQUENCIAL_NOTA_ENTRADA = C.SEQUENCIAL_NOTA_ENTRADA",
             "             AND O.CODIGO_MATERIAL = C.CODIGO_MATERIAL AND O.SEQUENCIAL_NOTA_SAIDA <> :ns) RESTANTE",
             "  FROM KALDO_VEN.CONTROLE_ICMSST_RETIDO C",
             " WHERE C.SEQUENCIAL_NOTA_ENTRADA = :entrada AND C.CODIGO_MATERIAL = :material",
             "   AND C.SEQUENCIAL_NOTA_SAIDA <> :ns",
             " ORDER BY C.ID_CONTROLE_ICMSST_RETIDO"},
            {{"ns", Value(notaSaida)},
             {"entrada", linhas->fieldValue("SEQUENCIAL_NOTA_ENTRADA")},
             {"material", linhas->fieldValue("CODIGO_MATERIAL")}});
        // When no other invoice draws on this entry and material, there is no row left to carry
        // the balance, so the next line is taken.
        if (outra->isEmpty()) continue;
        double restante = outra->fieldByName("RESTANTE").asFloat();
        if (restante <= 0) continue;
        data::Query u;
        // Inside the undo's transaction: the undo commits or rolls back all of it.
        u.sql = {"UPDATE KALDO_VEN.CONTROLE_ICMSST_RETIDO SET UNIDADES_DISPONIVEIS = :restante",
                 " WHERE ID_CONTROLE_ICMSST_RETIDO = :id"};
        // Only the first row found, the one with the lowest id, receives the balance; further rows
        // of the same entry and material stay as they are.
        u.paramByName("restante").setFloat(restante);
        u.paramByName("id").setValue(outra->fieldValue("ID_CONTROLE_ICMSST_RETIDO"));
        u.execSql();
    }
}

// Removes the rows restaurarUnidadesICMSSTRetido reads, so any restoring has to be done first.
void TF_eDoc::excluirControleICMSSTRetido(const std::string& notaSaida) {
    U_KALDO::detail::executa({"DELETE FROM KALDO_VEN.CONTROLE_ICMSST_RETIDO WHERE SEQUENCIAL_NOTA_SAIDA = :ns"},
                             {{"ns", Value(notaSaida)}});
}

// CT-e grid selection, commitment term, SIGSIF -------------------------------------

void TF_eDoc::selecionarCTeGrade(ui::Grid& grade) {
    ui::GridView* v = grade.view();
    // The mark just ticked is part of the selection.
    if (data::Dataset* ds = v->dataSet(); ds && ds->state() == data::DatasetState::Edit) ds->post();
    // Key 1 is emptied before it is filled, otherwise CT-es from an earlier selection would remain
    // in the list.
    U_KALDO::LimpaClausulaIn(1);
    v->fullExpand();
    auto* sel = v->columnByFieldName("SEL");
    // Walks the filtered rows only, so a CT-e that is ticked but hidden by the grid's filter is
    // not selected.
    for (int linha : v->filteredRows())
        if (v->displayText(linha, sel) == "1") U_KALDO::InsereClausulaIn(1, v->value(linha, "ID_CTE"));
    // Reopened only after the list is complete, because the buttons below are set from these rows.
    Q_CTeSelecionado->close();
    Q_CTeSelecionado->open();
    // the last row decides; nothing ticked is no species at all
    Q_CTeSelecionado->last();
    const bool vazio = Q_CTeSelecionado->isEmpty();
    std::string especie = vazio ? std::string() : rtl::upper(rtl::trim(Q_CTeSelecionado->fieldByName("ESPECIE").asString()));
    if (especie == "CTE") {
        habilitarBotoes(true, true);
    } else if (especie == "CT") {
        // For CT only printing and preview remain; the other buttons of the list are disabled and
        // the commitment term is hidden.
        btnImprime->setEnabled(true);
        btnPreview->setEnabled(true);
        for (ui::Control* b : std::initializer_list<ui::Control*>{btnEnvia, btnResolve, btnCancela, btnEncerra, btnReenvia,
                                                                  btnExporta, btnInutiliza, btnDocumentos, BtnCertificados})
            b->setEnabled(false);
        btnTermoCompromisso->hide();
    } else {
        habilitarBotoes(false, false);
    }
    // Has to come after the branches above, since the CT branch has just disabled btnCancela. The
    // flag is read from the same last row that gave the species.
    if (!vazio && Q_CTeSelecionado->fieldByName("DOCUMENTO_EMITIDO_FORA_SISTEMA").asInteger() == 1)
        btnCancela->setEnabled(true);
}

void TF_eDoc::btnTermoCompromissoClick() {
    if (!Q_ParametrosVendas->active()) {
        Q_ParametrosVendas->paramByName("codigo_empresa").setInteger(empresaAtiva());
        Q_ParametrosVendas->open();
    }
    // Checked before the selection is touched, so a missing parameter aborts the click with the
    // list in key 1 unchanged.
    if (Q_ParametrosVendas->isEmpty() || Q_ParametrosVendas->fieldByName("ID_DOCUMENTO_TERMO_COMPROMISSO").isNull()) {
        ui::messageDlg("É necessário parametrizar o documento referente ao Termo de Compromisso nos Parâmetros Comerciais "
                       "aba Faturamento. Verifique!",
                       MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // Emptied before selecionarRomaneio, so invoices of an earlier selection cannot bring their
    // load lists into the query below.
    U_KALDO::LimpaClausulaIn(1);
    selecionarRomaneio();
    // DISTINCT because several invoices can share a load list, which should appear once.
    auto q = U_KALDO::detail::abre({"SELECT DISTINCT SEQUENCIAL_ROMANEIO FROM KALDO_MAT.NOTA_SAIDA",
                                    " WHERE ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)",
                                    " ORDER BY SEQUENCIAL_ROMANEIO"});
    if (q->isEmpty()) return;
    std::string romaneios;
    // The separator goes before each number except the first, so load lists 12 and 15 become 12, a
    // line break and 15, with no break at the end.
    for (q->first(); !q->eof(); q->next())
        romaneios += (q->recNo() > 1 ? "\r\n" : "") + q->fieldByName("SEQUENCIAL_ROMANEIO").asString();
    auto* documento = new TF_ImprimeDocumento(ui::application());
    // The destructor releases the form on every way out, also when printing throws.
    struct Libera {
        TF_ImprimeDocumento* f;
        ~Libera() { f->release(); }
    } libera{documento};
    // All load lists go into a single parameter of one call, one number per line, so the document
    // is run once for the whole selection.
    documento->ImprimeDocumentoSemTela(Q_ParametrosVendas->fieldByName("ID_DOCUMENTO_TERMO_COMPROMISSO").asFloat(),
                                       {{"SEQUENCIAL_ROMANEIO", data::Value(romaneios)}}, documento->B_Visualiza);
}

bool TF_eDoc::validaSigSifApuracaoFechamentoAbate(std::int64_t id_ordem_compra) {
    // True when the order has a lot in an assessment of the same slaughter day that is closed and
    // whose status is not A. Both the day and the lot must match, and the time of day is ignored.
    // A null SITUACAO fails the comparison in Oracle, so such a row does not count.
    return existe({"SELECT COUNT(*) FROM KALDO_PEC.ACERTO A",
                   "  JOIN KALDO_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = A.ID_ACERTO",
                   "  JOIN KALDO_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = AL.ID_LOTE_ABATE",
                   "  JOIN KALDO_PCP.SIGSIF_APURACAO_ABATE S ON TRUNC(S.DATA_ABATE) = TRUNC(L.DATA_ABATE)",
                   "  JOIN KALDO_PCP.SIGSIF_APURACAO_ABATE_LOTE SL ON SL.ID_SIGSIF_APURACAO_ABATE = S.ID_SIGSIF_APURACAO_ABATE",
                   "                                              AND SL.ID_LOTE_ABATE = L.ID_LOTE_ABATE",
                   " WHERE A.ID_ORDEM_COMPRA_GADO = :ordem",
                   "   AND S.FECHAMENTO_DATA IS NOT NULL AND S.SITUACAO <> 'A'"},
                  {{"ordem", Value(id_ordem_compra)}});
}
