// Fuzz target: arbitrary bytes as replies of the e-document manager, read by every reader of
// the console without its window: consult lines of each tab, NF-e, coupon and NFS-e, status,
// configuration, cancellation and voiding replies, the processed documents inside a reply,
// and the insurer's endorsement reply. The readers may refuse a reply only with rtl errors
// (the manager's own errors among them).
#include <cstddef>
#include <cstdint>
#include <string>

#include "edoc/Inutilizacao.h"
#include "edoc/Manager.h"
#include "edoc/NFCe.h"
#include "edoc/NFSe.h"
#include "edoc/U_AverbacaoSeguro.h"

using namespace edoc;

namespace {

template <class F>
void recusavel(F&& f) {
    try {
        f();
    } catch (const rtl::Exception&) {
    }
}

std::string descricao(const std::string& s) { return "desc " + s; }

void comDelimitador(const std::string& r, const std::string& d) {
    for (Aba aba : {Aba::NFe, Aba::CTe, Aba::MDFe, Aba::NFSe})
        recusavel([&] {
            TRetornoManager m;
            lerRetornoManager(r, d, m, 1, aba, descricao);
            aplicarContingencia("EPEC", flagContingencia("EPEC", r), m);
            aplicarContingencia("FS-DA", flagContingencia("FS-DA", r), m);
        });
    recusavel([&] { validaException(r, d); });
    recusavel([&] { (void)campos(r, d); });
    recusavel([&] { (void)lerRetornoCancelamento(r, d); });
    recusavel([&] {
        TRetornoManager m;
        lerRetornoNFCe(r, d, m, 1);
        marcarContingenciaCupom("OFFLINE", r, false, m);
        marcarContingenciaCupom("FS-DA", r, true, m);
        (void)extrairXMLRetorno(m.xmlDestinatario);
    });
    recusavel([&] { (void)lerRetornoCancelamentoNFCe(r, d); });
    recusavel([&] {
        TRetornoManager m;
        lerRetornoInutilizacaoNFCe(r, d, m);
    });
    recusavel([&] { validaRejeicaoInutilizacaoNFCe(r, d); });
    recusavel([&] {
        TRetornoManager m;
        lerRetornoNFSe(r, d, m);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string r(reinterpret_cast<const char*>(data), size);
    comDelimitador(r, "|");
    comDelimitador(r, ";");
    recusavel([&] { (void)validaExceptionSemRetornarExcecao(r); });
    recusavel([&] { (void)linhas(r); });
    recusavel([&] { (void)semQuebraFinal(r); });
    recusavel([&] { (void)extrairXmlProcessado(r, false); });
    recusavel([&] { (void)extrairXmlProcessado(r, true); });
    recusavel([&] { (void)extrairXml(r, "</procCancNFe>"); });
    recusavel([&] { (void)extrairDocumento(r, "</mdfeProc>"); });
    recusavel([&] { (void)extrairProcEventoCTe(r); });
    recusavel([&] { (void)valorConfiguracao(r, "ModoOperacao"); });
    recusavel([&] { (void)lerStatus(r); });
    recusavel([&] { (void)lerStatusCTe(r); });
    recusavel([&] { (void)lerStatusMDFe(r); });
    recusavel([&] { (void)lerStatusNFCe(r, 3); });
    recusavel([&] { (void)certificadoVencido(r); });
    recusavel([&] { (void)servicoParalisado(r); });
    recusavel([&] { (void)itemDoModo(r); });
    recusavel([&] { (void)listaSeparada(r); });
    recusavel([&] { validaExceptionInutilizacao(r); });
    recusavel([&] { (void)lerRetornoInutilizacao(r, false); });
    recusavel([&] { (void)lerRetornoInutilizacao(r, true); });
    recusavel([&] {
        TXMLAverbacao a;
        LeRetornoAverbacao(r, a);
    });
    return 0;
}
