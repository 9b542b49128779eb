// Fuzz target: arbitrary bytes as a supplier's NF-e or CT-e, read by the import of every form
// generation (NF-e 4.00, 3.10 and 2.00, CT-e 4.00/3.00, 2.00 and 1.04), then the amounts and
// dates converted as the import form converts them. A text that is not a document may be
// refused only with rtl errors.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "supplierimport/DocumentoFornecedor.h"

using namespace supplierimport;

namespace {

template <class F>
void recusavel(F&& f) {
    try {
        f();
    } catch (const rtl::Exception&) {
    }
}

void valores(const Documento& d) {
    for (const std::string* v : {&d.ValorTotal, &d.Descontos, &d.TotalProdutos, &d.valorServico, &d.ValorIPINota,
                                 &d.ValorFrete, &d.SubstituicaoICMS, &d.PesoBruto, &d.PesoLiquido, &d.vCompPrimeiro})
        recusavel([&] { (void)ValorXmlOuZero(*v); });
    (void)DataXmlTexto(d.DataEmissao);
    for (const ItemDocumento& i : d.itens) {
        for (const std::string* v : {&i.qCom, &i.vUnCom, &i.vProd, &i.vFrete, &i.vDesc, &i.vOutro, &i.icms.BaseICMS,
                                     &i.icms.AliquotaICMS, &i.ipi.ValorIPI, &i.pis.Valor, &i.cofins.Aliquota})
            recusavel([&] { (void)ValorXmlOuZero(*v); });
        (void)Zeros3(i.icms.CstICMS);
    }
    for (const DuplicataDocumento& p : d.duplicatas) {
        (void)DataXmlTexto(p.dVenc);
        recusavel([&] { (void)ValorXml(p.vDup); });
    }
    for (const ComponenteCTe& c : d.componentes) recusavel([&] { (void)ValorXml(c.vComp); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    for (Geracao g : {Geracao::V3, Geracao::V2, Geracao::V1})
        for (const char* especie : {"NFE", "CTE"})
            recusavel([&] { valores(LeDocumento(xml, especie, g)); });
    return 0;
}
