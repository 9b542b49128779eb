// Fuzz target: arbitrary bytes loaded as CT-e and NF-e documents and walked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fiscalxml/procCTe_v104/procCTe_v104.h"
#include "fiscalxml/procCTe_v200/procCTe_v200.h"
#include "fiscalxml/procNFe_v200/procNFe_v200.h"
#include "fiscalxml/procNFe_v310/procNFe_v310.h"
#include "fiscalxml/procNFe_v400/procNFe_v400.h"

namespace {

using fiscalxml::binding::NodePtr;

void walk(const NodePtr& node, int depth) {
    if (!node || depth > 40) return;
    try {
        (void)node->text();
    } catch (const rtl::Exception&) {
    }
    auto children = node->childNodes();
    for (int i = 0; i < children.count() && i < 200; ++i) walk(children.get(i), depth + 1);
}

template <class F>
void guarded(F&& f) {
    try {
        f();
    } catch (const rtl::Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto doc = fiscalxml::binding::Document::create();
    doc->setXml(text);
    guarded([&] {
        auto root = fiscalxml::procCTe_v200::GetcteProc(doc);
        auto inf = root->Get_CTe()->Get_InfCte();
        guarded([&] { (void)inf->Get_Dest()->Get_CNPJ(); });
        guarded([&] { (void)inf->Get_Ide()->Get_Toma4()->Get_EnderToma()->Get_XMun(); });
        guarded([&] {
            auto comps = inf->Get_VPrest()->Get_Comp();
            for (int i = 0; i < comps->count(); ++i) (void)comps->Get_Item(i)->Get_VComp();
        });
        guarded([&] {
            auto ant = inf->Get_InfCTeNorm()->Get_DocAnt();
            for (int i = 0; i < ant->count(); ++i) (void)ant->Get_EmiDocAnt(i)->Get_XNome();
            ant->Insert(0);
        });
        guarded([&] { (void)root->Get_ProtCTe()->Get_Signature()->Get_SignedInfo()->Get_Reference()->Get_DigestValue(); });
        walk(root, 0);
        (void)doc->xml();
    });
    guarded([&] {
        auto root = fiscalxml::procCTe_v104::GetcteProc(doc);
        auto rem = root->Get_CTe()->Get_InfCte()->Get_Rem();
        for (int i = 0; i < rem->Get_InfNF()->count(); ++i) (void)rem->Get_InfNF()->Get_Item(i)->Get_LocRet()->Get_UF();
    });
    guarded([&] {
        auto inf = fiscalxml::procNFe_v400::GetnfeProc(doc)->Get_NFe()->Get_InfNFe();
        auto dets = inf->Get_Det();
        for (int i = 0; i < dets->count(); ++i) {
            auto prod = dets->Get_Item(i)->Get_Prod();
            guarded([&] { (void)prod->Get_VProd(); });
            guarded([&] {
                for (int j = 0; j < prod->Get_NVE()->count(); ++j) (void)prod->Get_NVE()->Get_Item(j);
            });
            guarded([&] { (void)dets->Get_Item(i)->Get_Imposto()->Get_ICMS()->Get_ICMS00()->Get_CST(); });
        }
        guarded([&] { inf->Get_Transp()->Get_Vol()->Insert(1); });
        walk(inf, 0);
    });
    // the older layouts, as the import reads them
    guarded([&] {
        auto inf = fiscalxml::procNFe_v310::GetnfeProc(doc)->Get_NFe()->Get_InfNFe();
        guarded([&] { (void)inf->Get_Emit()->Get_CPF(); });
        auto dets = inf->Get_Det();
        for (int i = 0; i < dets->count(); ++i) {
            auto prod = dets->Get_Item(i)->Get_Prod();
            guarded([&] {
                for (int j = 0; j < prod->Get_NVE()->count(); ++j) (void)prod->Get_NVE()->Get_Item(j);
            });
            guarded([&] { (void)dets->Get_Item(i)->Get_Imposto()->Get_IPI()->Get_IPITrib()->Get_CST(); });
        }
        guarded([&] { inf->Get_Det()->Insert(0); });
    });
    guarded([&] {
        auto inf = fiscalxml::procNFe_v200::GetnfeProc(doc)->Get_NFe()->Get_InfNFe();
        guarded([&] {
            auto refs = inf->Get_InfAdic()->Get_ProcRef();
            for (int i = 0; i < refs->count(); ++i) (void)refs->Get_Item(i)->Get_NProc();
        });
        guarded([&] { (void)inf->Get_Ide()->Get_DhEmi(); });
        walk(inf, 0);
    });
    return 0;
}
