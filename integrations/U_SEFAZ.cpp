#include "integrations/U_SEFAZ.h"

#include <chrono>

#include "framework/routines/Consulta.h"
#include "integrations/U_CEP.h"
#include "platform/data/Field.h"
#include "platform/net/Http.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using U_KALDO::detail::abre;

namespace {

const std::vector<std::string> kUFs = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                       "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

std::string decodifica(const std::string& s) { return net::urlDecode(s); }

// "-" before the sixth character of a postal code.
std::string formataCEP(const std::string& cep) { return cep.size() > 5 ? cep.substr(0, 5) + "-" + cep.substr(5) : cep; }

std::string digitos(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

// The street with its complement, when the answer has one.
std::string endereco(const std::string& xml) {
    std::string e = decodifica(TF_SEFAZ::GetValueTag("xLgr", xml));
    std::string complemento = decodifica(TF_SEFAZ::GetValueTag("xCpl", xml));
    return complemento.empty() ? e : e + ", " + complemento;
}

// The town of the answer: its name, or the one of its IBGE code in the state.
std::string cidade(const std::string& xml, const std::string& uf) {
    std::string c;
    if (TF_SEFAZ::FindString("<xMun>", xml)) c = decodifica(TF_SEFAZ::GetValueTag("xMun", xml));
    if ((c.empty() || c == "-") && TF_SEFAZ::FindString("<cMun>", xml)) {
        auto q = abre({"SELECT DESCRICAO FROM KALDO_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = :codigo AND UF = :uf"},
                      {{"codigo", Value(TF_SEFAZ::GetValueTag("cMun", xml))}, {"uf", Value(uf)}});
        c = q->isEmpty() ? std::string() : q->fieldByName("DESCRICAO").asString();
    }
    return c;
}

// The first registration block (`infCad`) of an answer, or the answer itself.
std::string primeiroCadastro(const std::string& xml) {
    std::string bloco = TF_SEFAZ::GetValueTag("infCad", xml);
    return bloco.empty() ? xml : bloco;
}

} // namespace

TF_SEFAZ::TF_SEFAZ(ui::Component* owner) : ui::Form(owner) {
    setCaption("Consulta Cadastro");
    setWidth(560);
    setHeight(330);
    position = ui::FormPosition::ScreenCenter;
    lblTipoDocumento = create<ui::Label>("lblTipoDocumento", this, "CNPJ");
    lblTipoDocumento->setBounds(16, 16, 60, 20);
    edtDocumento = create<ui::Edit>("edtDocumento", this);
    edtDocumento->setBounds(80, 14, 180, 22);
    edtDocumento->setReadOnly(true);
    create<ui::Label>("lblUF", this, "UF")->setBounds(276, 16, 30, 20);
    cmbUF = create<ui::ComboBox>("cmbUF", this);
    cmbUF->setBounds(306, 14, 70, 22);
    cmbUF->style = ui::ComboStyle::DropDownList;
    cmbUF->setItems(kUFs);
    btnProsseguir = create<ui::Button>("btnProsseguir", this, "&Prosseguir");
    btnProsseguir->setBounds(390, 12, 140, 26);
    btnProsseguir->onClick = [this] { btnProsseguirClick(); };
    LProgresso = create<ui::Label>("LProgresso", this, "");
    LProgresso->setBounds(16, 46, 520, 20);
    pnlResultado = create<ui::Panel>("pnlResultado", this);
    pnlResultado->setBounds(8, 72, 536, 170);
    create<ui::Label>("lblNome", pnlResultado, "Nome:")->setBounds(8, 8, 80, 20);
    L_nome = create<ui::Label>("L_nome", pnlResultado, "");
    L_nome->setBounds(90, 8, 430, 20);
    create<ui::Label>("lblEndereco", pnlResultado, "Endereço:")->setBounds(8, 36, 80, 20);
    R_endereco1 = create<RadioButton>("R_endereco1", pnlResultado, "");
    R_endereco1->setBounds(90, 36, 430, 22);
    create<ui::Label>("lblEnderecoCep", pnlResultado, "Endereço referente ao CEP:")->setBounds(8, 72, 200, 20);
    L_cep = create<ui::Label>("L_cep", pnlResultado, "");
    L_cep->setBounds(210, 72, 120, 20);
    R_endereco2 = create<RadioButton>("R_endereco2", pnlResultado, "");
    R_endereco2->setBounds(90, 100, 430, 22);
    btnConfirmar = create<ui::Button>("btnConfirmar", this, "C&onfirmar");
    btnConfirmar->setBounds(300, 254, 110, 28);
    btnConfirmar->setEnabled(false);
    btnConfirmar->onClick = [this] { btnConfirmarClick(); };
    btnCancelar = create<ui::Button>("btnCancelar", this, "&Cancelar");
    btnCancelar->setBounds(420, 254, 110, 28);
    btnCancelar->onClick = [this] {
        setModalResult(ui::Result_Cancel);
    };
    v_Height = height();
    _F_CEP = new TF_CEP(nullptr);
    onShow = [this] { FormShow(); };
    created();
}

TF_SEFAZ::~TF_SEFAZ() {
    if (_F_CEP) _F_CEP->release();
}

std::string TF_SEFAZ::NomeDocumento() const {
    switch (_TipoDocumento) {
    case TTipoDocumentoConsulta::tdIE: return "IE";
    case TTipoDocumentoConsulta::tdCPF: return "CPF";
    default: return "CNPJ";
    }
}

void TF_SEFAZ::Inicializa(double) {
    XMLCadastro = TXMLCadastro{};
    _Resultado = -1;
}

std::string TF_SEFAZ::GetValueTag(const std::string& sTag, const std::string& sXML) {
    const std::string abre = "<" + sTag + ">", fecha = "</" + sTag + ">";
    size_t a = sXML.find(abre), f = sXML.find(fecha);
    if (a == std::string::npos || f == std::string::npos) return {};
    a += abre.size();
    return f >= a ? sXML.substr(a, f - a) : std::string();
}

bool TF_SEFAZ::FindString(const std::string& sSubString, const std::string& sString) {
    return sString.find(sSubString) != std::string::npos;
}

void TF_SEFAZ::progresso(const std::string& texto) {
    LProgresso->setCaption(texto);
    ui::processMessages();
}

// The cache, the request and the first reading of the answer.
void TF_SEFAZ::ConsultaCadastro(const std::string& CNPJ, const std::string& UF, TXMLCadastro& Cadastro) {
    auto p = abre({"SELECT E.CGC CNPJ, P.EDOC_HOST, P.EDOC_PORTA, P.EDOC_GRUPO, P.EDOC_USUARIO, P.EDOC_SENHA",
                   "  FROM KALDO_FIS.EMPRESA E, KALDO_NFE.PARAMETROS P",
                   " WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND E.CODIGO_EMPRESA = KALDO.PKG_KALDO.GET_EMPRESA"});
    if (p->isEmpty()) {
        Cadastro.SituacaoCadastro.clear();
        Cadastro.SituacaoRetorno.clear();
        Cadastro.MotivoRetorno = "Parametros NFE não configurado para a empresa";
        return;
    }
    const std::string host = rtl::trim(p->fieldByName("EDOC_HOST").asString());
    const std::string porta = p->fieldByName("EDOC_PORTA").asString();
    const std::string base = host.compare(0, 4, "http") != 0 ? "http://" + host + ":" + porta : host + ":" + porta;
    const std::string cnpjEmpresa = p->fieldByName("CNPJ").asString();
    const std::string grupo = p->fieldByName("EDOC_GRUPO").asString();

    std::string guardado;
    {
        auto c = abre({"SELECT XML FROM KALDO.CACHE_CADASTRO WHERE CNPJ = :pCNPJ AND UF = :pUF AND DATA >= (SYSDATE - 1)"},
                      {{"pCNPJ", Value(CNPJ)}, {"pUF", Value(UF)}});
        if (!c->isEmpty()) {
            std::string xml = c->fieldByName("XML").asString();
            if (!GetValueTag("cStat", xml).empty()) guardado = xml;
        }
    }
    try {
        if (!guardado.empty()) {
            Cadastro.XML = guardado;
        } else {
            net::Request r;
            r.service = "Manager eDoc";
            r.url = base + "/ManagerAPIWeb/nfe/conscad";
            r.query = {{"grupo", grupo}, {"cnpj", cnpjEmpresa}, {"CNPJConsCad", CNPJ}, {"UF", UF}};
            r.headers = {{"encode", "true"}, {"cnpj", cnpjEmpresa}, {"grupo", grupo}};
            r.user = p->fieldByName("EDOC_USUARIO").asString();
            r.password = p->fieldByName("EDOC_SENHA").asString();
            r.idleTimeout = std::chrono::seconds(12);
            Cadastro.XML = net::send(r).body;
            if (rtl::length(Cadastro.XML) <= 4000 && !GetValueTag("cStat", Cadastro.XML).empty())
                U_KALDO::detail::semTransacao([&] {   // the cache is stored at once
                    U_KALDO::detail::executa(
                        {"BEGIN", "  DELETE KALDO.CACHE_CADASTRO WHERE DATA <= TRUNC(SYSDATE - 2);",
                         "  DELETE KALDO.CACHE_CADASTRO WHERE CNPJ = :pCNPJ AND UF = :pUF;",
                         "  INSERT INTO KALDO.CACHE_CADASTRO (CNPJ, UF, XML) VALUES (:pCNPJ, :pUF, :pXML);", "END;"},
                        {{"pCNPJ", Value(CNPJ)}, {"pUF", Value(UF)}, {"pXML", Value(Cadastro.XML)}});
                });
        }
        const std::string& xml = Cadastro.XML;
        if (FindString("EXCEPTION", xml) || FindString("EspdManNFeException", xml)) {
            Cadastro.SituacaoCadastro.clear();
            Cadastro.SituacaoRetorno.clear();
            std::string m = xml;
            for (const char* s : {"EspdManNFeException", "EXCEPTION", "|", ";"})
                m = rtl::stringReplace(m, s, "", rtl::ReplaceAll | rtl::IgnoreCase);
            Cadastro.MotivoRetorno = m;
            return;
        }
        const std::string cad = primeiroCadastro(xml);
        Cadastro.SituacaoCadastro = GetValueTag("cSit", cad);
        Cadastro.SituacaoRetorno = GetValueTag("cStat", xml);
        Cadastro.MotivoRetorno = GetValueTag("xMotivo", xml);
        Cadastro.Nome = decodifica(GetValueTag("xNome", cad));
        Cadastro.Fantasia = decodifica(GetValueTag("xFant", cad));
        Cadastro.CNPJ = GetValueTag("CNPJ", cad);
        Cadastro.IE = GetValueTag("IE", cad);
        Cadastro.Endereco = endereco(cad);
        Cadastro.Numero = GetValueTag("nro", cad);
        Cadastro.Bairro = decodifica(GetValueTag("xBairro", cad));
        Cadastro.UF = GetValueTag("UF", cad);
        Cadastro.Cidade = cidade(xml, Cadastro.UF);
        Cadastro.CEP = digitos(GetValueTag("CEP", cad));
        Cadastro.RegimeApuracao = GetValueTag("xRegApur", cad);
        Cadastro.CNAE = GetValueTag("CNAE", cad);
    } catch (const std::exception& e) {
        Cadastro.SituacaoCadastro.clear();
        Cadastro.SituacaoRetorno.clear();
        Cadastro.MotivoRetorno = e.what();
    }
}

void TF_SEFAZ::mostraEndereco() {
    L_nome->setCaption(XMLCadastro.Nome);
    R_endereco1->setCaption(XMLCadastro.Endereco + " " + XMLCadastro.Numero + " " + XMLCadastro.Bairro + " " +
                            XMLCadastro.Cidade + "-" + XMLCadastro.UF);
    L_cep->setCaption(XMLCadastro.CEP);
}

int TF_SEFAZ::ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ, const std::string& UF) {
    progresso("Incializando variáveis de ambiente");
    Inicializa(CodigoEmpresa);
    _TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    _Documento = CNPJ;
    progresso("Manager eDoc Consultando Sefaz");
    TXMLCadastro lido;
    try {
        ConsultaCadastro(CNPJ, UF, lido);
        XMLCadastro.XML = lido.XML;
        progresso("Analisando retorno");
        XMLCadastro.SituacaoRetorno = lido.SituacaoRetorno;
        XMLCadastro.MotivoRetorno = lido.MotivoRetorno;
        progresso("Retorno: " + XMLCadastro.SituacaoRetorno + " - " + XMLCadastro.MotivoRetorno);
    } catch (const std::exception&) {
        XMLCadastro.SituacaoRetorno.clear();
        progresso("Conexão com eDoc falhou");
    }

    int resultado = -1;
    if (XMLCadastro.SituacaoRetorno == "111") {
        std::string xml = XMLCadastro.XML, situacao = XMLCadastro.SituacaoRetorno, motivo = XMLCadastro.MotivoRetorno;
        XMLCadastro = lido;
        XMLCadastro.XML = xml;
        XMLCadastro.SituacaoRetorno = situacao;
        XMLCadastro.MotivoRetorno = motivo;
        XMLCadastro.CEP = formataCEP(XMLCadastro.CEP);
        mostraEndereco();
        resultado = XMLCadastro.SituacaoCadastro == "1" ? 0 : 1;
    } else if (XMLCadastro.SituacaoRetorno == "112") {
        // Several registrations: the client's own state registration, else the first enabled one.
        auto c = abre({"SELECT KALDO.SO_NUMERO(C.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL FROM KALDO_FIN.CLIENTE C",
                       " WHERE KALDO.SO_NUMERO(C.CGC) = KALDO.SO_NUMERO(:CNPJ)"},
                      {{"CNPJ", Value(CNPJ)}});
        const std::string ieCliente = c->isEmpty() ? std::string() : c->fieldByName("INSCRICAO_ESTADUAL").asString();
        const std::string& xml = XMLCadastro.XML;
        size_t pos = 0;
        for (;;) {
            size_t a = xml.find("<infCad>", pos);
            if (a == std::string::npos) break;
            size_t f = xml.find("</infCad>", a);
            if (f == std::string::npos) break;
            const std::string bloco = xml.substr(a, f + 9 - a);
            pos = f + 9;
            XMLCadastro.SituacaoCadastro = GetValueTag("cSit", bloco);
            XMLCadastro.Nome = decodifica(GetValueTag("xNome", bloco));
            XMLCadastro.Fantasia = decodifica(GetValueTag("xFant", bloco));
            XMLCadastro.CNPJ = GetValueTag("CNPJ", bloco);
            XMLCadastro.IE = GetValueTag("IE", bloco);
            XMLCadastro.RegimeApuracao = GetValueTag("xRegApur", bloco);
            XMLCadastro.CNAE = GetValueTag("CNAE", bloco);
            XMLCadastro.UF = GetValueTag("UF", bloco);
            if (FindString("<ender>", bloco)) {
                XMLCadastro.Endereco = endereco(bloco);
                XMLCadastro.Numero = GetValueTag("nro", bloco);
                XMLCadastro.Bairro = decodifica(GetValueTag("xBairro", bloco));
                XMLCadastro.Cidade = cidade(bloco, XMLCadastro.UF);
                XMLCadastro.CEP = formataCEP(GetValueTag("CEP", bloco));
                mostraEndereco();
            }
            resultado = XMLCadastro.SituacaoCadastro == "1" ? 0 : 1;
            if (XMLCadastro.IE == ieCliente || resultado == 0) break;
        }
    }
    _Resultado = resultado;
    return resultado;
}

// The user's query ----------------------------------------------------------------------------

int TF_SEFAZ::ConsultaNovoCNPJ(double CodigoEmpresa, const std::string& CNPJ) {
    _CodigoEmpresa = CodigoEmpresa;
    _TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    _Documento = CNPJ;
    showModal();
    return _Resultado;
}

void TF_SEFAZ::FormShow() {
    lblTipoDocumento->setCaption(NomeDocumento());
    edtDocumento->setText(_Documento);
    pnlResultado->setVisible(false);
    setHeight(v_Height - pnlResultado->height());
    btnConfirmar->setEnabled(false);
    LProgresso->setCaption("Selecione a UF do cadastro que deseja consultar e clique em \"Prosseguir\".");
}

void TF_SEFAZ::btnProsseguirClick() {
    _Resultado = ConsultaCNPJ(_CodigoEmpresa, _Documento, cmbUF->text());
    if (_Resultado < 2) {
        progresso("Validando CEP...");
        if (!XMLCadastro.CEP.empty()) {
            switch (_F_CEP->Consulta(XMLCadastro.CEP)) {
            case -1:
                LProgresso->setCaption("CEP não encontrado!");
                R_endereco2->setCaption("CEP não encontrado!");
                R_endereco2->setEnabled(false);
                _Resultado = 3;
                break;
            case 0: {
                const TDadosCEP& d = _F_CEP->Dados;
                LProgresso->setCaption("Escolha o endereço e clique em \"Confirmar\".");
                R_endereco2->setEnabled(true);
                R_endereco2->setCaption(d.Endereco + " " + d.Bairro + " " + d.Municipio + "-" + d.UF);
                _Resultado = 0;
                break;
            }
            default:
                LProgresso->setCaption("Problema de comunicação com WebService CEP. Verifique sua conexão com a "
                                       "Internet e tente consultar novamente.");
                _Resultado = 9;
                break;
            }
        }
    }
    if (_Resultado == 0 || _Resultado == 1 || _Resultado == 3) {
        setHeight(v_Height);
        pnlResultado->setVisible(true);
        R_endereco1->setChecked(true);
        btnConfirmar->setEnabled(true);
        return;
    }
    if (ui::messageDlg("Deseja efetuar nova consulta?", ui::MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes) {
        if (cmbUF->canFocus()) cmbUF->setFocus();
        throw rtl::Abort();
    }
    setModalResult(ui::Result_Cancel);
}

void TF_SEFAZ::btnConfirmarClick() {
    if (R_endereco2->checked()) {
        const TDadosCEP& d = _F_CEP->Dados;
        XMLCadastro.Endereco = d.Endereco;
        XMLCadastro.Numero.clear();
        XMLCadastro.Bairro = d.Bairro;
        XMLCadastro.Cidade = d.Municipio;
        XMLCadastro.UF = d.UF;
    }
    setModalResult(ui::Result_OK);
}
