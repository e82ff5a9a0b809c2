/*
 * Writes the demo plant's reference data and drives the day-by-day volume load. run fixes the
 * order of work: companies, lines, lot parameters and families come first, because writeCatalogue
 * looks families up by code. Groups, products and raw materials follow from the fixed catalogue,
 * then customers, contracts and suppliers, then the order streams, and finally one writeDay call
 * per working day. Families, groups and products sit in vectors where a row's id is its position
 * plus one; in-memory links use the position, while written rows carry the id. Catalogue variation
 * draws on catalogue_, not the seeded rng_, so reference data is the same for every seed.
 */
#include <QByteArray>
#include <cmath>
#include <utility>

#include "plantdb/demo_builder.h"

namespace norva::plantdb::demo {

// Only rng_ takes options.seed; catalogue_ keeps the fixed seed from its declaration. Every
// Statement gets its insert text and the shared connection here, so each table the builder writes
// needs a member in this list. Members are initialised in declaration order, not in the order
// written here.
Builder::Builder(sqlite3* db, const DemoOptions& options, DemoProgress progress)
    : rng_(options.seed),
      scale_(options.scale),
      progress_(std::move(progress)),
      empresa_(db, "INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES (?,?)"),
      permitida_(db, "INSERT INTO norva.empresas_permitidas (codigo_empresa) VALUES (?)"),
      parametros_(db,
                  "INSERT INTO norva_pcp.parametros (codigo_empresa, "
                  "metodo_rendimento_ponderado, relaciona_recepcao_com_op) VALUES (?,?,?)"),
      linha_(db,
             "INSERT INTO norva_pcp.linha_producao (id_linha_producao, descricao, "
             "codigo_empresa, tipo_processo) VALUES (?,?,?,?)"),
      familia_(db,
               "INSERT INTO norva_pcp.familia (id_familia, codigo_familia, descricao, ativo) "
               "VALUES (?,?,?,?)"),
      parametroLote_(db,
                     "INSERT INTO norva_pcp.parametro_lote (id_parametro_lote, numero_lote, "
                     "descricao, origem, rendimento, sobra_producao, codigo_empresa) "
                     "VALUES (?,?,?,?,?,?,?)"),
      familiaLote_(db,
                   "INSERT INTO norva_pcp.familia_lote (id_parametro_lote, id_familia) "
                   "VALUES (?,?)"),
      procedencia_(db,
                   "INSERT INTO norva_pcp.procedencia (id_procedencia, descricao) "
                   "VALUES (?,?)"),
      qualidade_(db,
                 "INSERT INTO norva_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) "
                 "VALUES (?,?)"),
      linhaAbate_(db,
                  "INSERT INTO norva_pec.linha_abate (id_linha_abate, descricao) "
                  "VALUES (?,?)"),
      registroAbate_(db,
                     "INSERT INTO norva_pec.registro_abate (id_registro_abate, "
                     "id_linha_abate, data_abate) VALUES (?,?,?)"),
      almoxarifado_(db,
                    "INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, descricao, "
                    "codigo_empresa) VALUES (?,?,?)"),
      grupo_(db,
             "INSERT INTO norva_pcp.grupo (id_grupo, codigo_grupo, descricao, tipo_grupo, "
             "apuracao_rendimento, rendimento_padrao, id_familia, sequencial_produto, "
             "codigo_tipo_movimentacao) VALUES (?,?,?,?,?,?,?,?,?)"),
      produto_(db,
               "INSERT INTO norva_ven.produto (sequencial_produto, codigo_produto, descricao, "
               "id_grupo, rendimento_padrao, rendimento_reprocesso, codigo_material, "
               "tipo_classificacao) VALUES (?,?,?,?,?,?,?,?)"),
      grupoMp_(db,
               "INSERT INTO norva_pcp.grupo_materia_prima (sequencial_produto, id_grupo) "
               "VALUES (?,?)"),
      meta_(db,
            "INSERT INTO norva_pcp.ppl_meta_redimento_ponderada (id_grupo, meta_ponderada) "
            "VALUES (?,?)"),
      cliente_(db, "INSERT INTO norva_fin.cliente (codigo_cliente, razao_social) VALUES (?,?)"),
      entidade_(db, "INSERT INTO norva_ven.entidade (id_entidade, nome) VALUES (?,?)"),
      ordemVenda_(db,
                  "INSERT INTO norva_ven.ordem_venda (id_ordem_venda, "
                  "numero_referencia_frigorifico, codigo_cliente) VALUES (?,?,?)"),
      recepcao_(db,
                "INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, id_entidade, "
                "data_recepcao, numero_nota_entrada, codigo_empresa) VALUES (?,?,?,?,?)"),
      mae_(db,
           "INSERT INTO norva_pcp.tabela_pcp_mae (id_tabela_pcp_mae, descricao, "
           "codigo_empresa, data_programacao, id_linha_producao) VALUES (?,?,?,?,?)"),
      tabela_(db,
              "INSERT INTO norva_pcp.tabela_pcp (id_tabela_pcp, descricao, operacao, origem, "
              "id_familia, id_linha_producao, data_programacao, id_tabela_pcp_mae) "
              "VALUES (?,?,?,?,?,?,?,?)"),
      ordem_(db,
             "INSERT INTO norva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, "
             "id_procedencia, id_recepcao_produto) VALUES (?,?,?,?)"),
      pesagem_(db,
               "INSERT INTO norva_pec.pesagem_desossa (id_pesagem_desossa, "
               "sequencial_produto, peso, id_lote_entrada, id_parametro_lote, "
               "id_ordem_producao, id_qualidade_carcaca, id_registro_abate, data_pesagem) "
               "VALUES (?,?,?,?,?,?,?,?,?)"),
      retorno_(db,
               "INSERT INTO norva_pec.entrada_desossa_retorno (id_entrada_desossa_retorno, "
               "id_lote_entrada_lido, peso_retorno) VALUES (?,?,?)"),
      lote_(db,
            "INSERT INTO norva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, "
            "id_parametro_lote, codigo_almoxarifado, id_tabela_pcp, quantidade, peso, "
            "cancelado, data_cancelamento, data_producao, id_ordem_venda) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
      condenacao_(db,
                  "INSERT INTO norva_pcp.movimento_condenacao (id_movimento_condenacao, "
                  "sequencial_produto, id_tabela_pcp, data_movimento, quantidade, peso) "
                  "VALUES (?,?,?,?,?,?)"),
      estoque_(db,
               "INSERT INTO norva_mat.conta_corrente_estoque (sequencial_material, "
               "codigo_material, codigo_empresa, operacao, quantidade, quantidade2, "
               "data_saldo, codigo_tipo_movimentacao) VALUES (?,?,?,?,?,?,?,?)"),
      estoqueProduto_(db,
                      "INSERT INTO norva_ven.conta_corrente_produto "
                      "(sequencial_conta_corrente, conta_corrente_estoque, id_tabela_pcp, "
                      "sequencial_produto) VALUES (?,?,?,?)"),
      fechamento_(db,
                  "INSERT INTO norva_pcp.tabela_pcp_rendimento (id_tabela_pcp_rendimento, "
                  "id_tabela_pcp, sequencial_conta_corrente) VALUES (?,?,?)"),
      pesagemProduto_(db,
                      "INSERT INTO norva_pcp.pesagem_produto (id_pesagem_produto, "
                      "sequencial_produto, id_parametro_lote, id_linha_producao, "
                      "codigo_empresa, data_movimento, quantidade_pecas, peso) "
                      "VALUES (?,?,?,?,?,?,?,?)") {}

void Builder::run() {
    writeCompanies();
    writeCatalogue();
    writeSales();
    defineStreams();
    // position starts at 0 for writeDay, but progress_ receives it after the increment, so it
    // reports 1 up to the day count; workingDays returns 25 days, which becomes the total.
    int position = 0;
    const std::vector<int> days = workingDays();
    for (int day : days) {
        writeDay(day, position++);
        if (progress_)
            progress_(position, int(days.size()));
    }
}

void Builder::writeCompanies() {
    empresa_.row(kMainCompany, "FRIGORÍFICO VALE DO PIRAÍ S/A");
    empresa_.row(kBranchCompany, "FRIGORÍFICO VALE DO PIRAÍ - FILIAL SERRANA");
    permitida_.row(kMainCompany);
    permitida_.row(kBranchCompany);
    // The branch has no settings row: it stays out of the report's company list.
    parametros_.row(kMainCompany, 0, 1);

    // Line ids come from the Line enum because streams and volume rows refer to those constants;
    // tipo_processo is 'M' only for the trimmings line.
    linha_.row(int(kLineFore), "DESOSSA 01 - DIANTEIRO", kMainCompany, "D");
    linha_.row(int(kLineHind), "DESOSSA 02 - TRASEIRO", kMainCompany, "D");
    linha_.row(int(kLineMixed), "DESOSSA 03 - PONTA DE AGULHA E VACA", kMainCompany, "D");
    linha_.row(int(kLineTrimmings), "MANIPULADOS - APARAS", kMainCompany, "M");
    linha_.row(int(kLineBranch), "DESOSSA FILIAL SERRANA", kBranchCompany, "D");

    procedencia_.row(int(kFromSlaughter), "ABATE PRÓPRIO");
    procedencia_.row(int(kFromThirdParty), "COMPRA DE TERCEIROS");
    procedencia_.row(int(kFromReprocess), "REPROCESSO INTERNO");
    procedencia_.row(int(kFromTransfer), "TRANSFERÊNCIA ENTRE FILIAIS");

    qualidade_.row(int(kNovilho), "NOVILHO PRECOCE");
    qualidade_.row(int(kBoi), "BOI PADRÃO");
    qualidade_.row(int(kBoiPesado), "BOI PESADO");
    qualidade_.row(int(kVaca), "VACA");
    qualidade_.row(int(kBubalino), "BUBALINO");

    linhaAbate_.row(1, "ABATE - LINHA 01");
    linhaAbate_.row(2, "ABATE - LINHA 02");

    almoxarifado_.row(int(kWhQuarters), "CÂMARA DE QUARTOS", kMainCompany);
    almoxarifado_.row(int(kWhChilled), "CÂMARA DE PRODUTO ACABADO RESFRIADO", kMainCompany);
    almoxarifado_.row(int(kWhFrozen), "TÚNEL E CÂMARA DE CONGELADOS", kMainCompany);
    almoxarifado_.row(int(kWhByproducts), "DEPÓSITO DE SUBPRODUTOS", kMainCompany);
    almoxarifado_.row(int(kWhBranch), "CÂMARA DE PRODUTO ACABADO - FILIAL", kBranchCompany);
    almoxarifado_.row(int(kWhBranchQuarters), "CÂMARA DE QUARTOS - FILIAL", kBranchCompany);

    using L = Nullable<int>;
    // number is nullable so the free-weighing parameter can be written with no lot number; yield
    // and leftover are 0/1 flags written as given.
    struct Param {
        int id;
        L number;
        const char* name;
        const char* origin;
        int yield, leftover, company;
    };
    const Param params[] = {
        {kLotProduction, 100, "PRODUÇÃO DESOSSA", "P", 1, 0, kMainCompany},
        {kLotExport, 110, "PRODUÇÃO DESOSSA EXPORTAÇÃO", "P", 1, 0, kMainCompany},
        {kLotLeftover, 150, "SOBRA DE PRODUÇÃO", "P", 1, 1, kMainCompany},
        {kLotSlaughter, 200, "QUARTOS DE ABATE PRÓPRIO", "A", 0, 0, kMainCompany},
        {kLotThirdParty, 210, "MATÉRIA-PRIMA DE TERCEIROS", "C", 0, 0, kMainCompany},
        {kLotReprocessInput, 250, "MATÉRIA-PRIMA DE REPROCESSO", "R", 0, 0, kMainCompany},
        {kLotRepack, 300, "REEMBALAGEM", "P", 0, 0, kMainCompany},
        {kLotNoNumber, L(), "PESAGEM AVULSA", "P", 1, 0, kMainCompany},
        {kLotBranchProduction, 500, "PRODUÇÃO DESOSSA FILIAL", "P", 1, 0, kBranchCompany},
        {kLotBranchLeftover, 550, "SOBRA DE PRODUÇÃO FILIAL", "P", 1, 1, kBranchCompany},
        {kLotBranchInput, 600, "QUARTOS RECEBIDOS FILIAL", "T", 0, 0, kBranchCompany},
    };
    for (const Param& p : params)
        parametroLote_.row(p.id, p.number, p.name, p.origin, p.yield, p.leftover, p.company);

    // Family ids run 1, 2, ... in kFamilies order, and familyId and familyOf rely on that. def
    // points into the static catalogue, so the pointer stays valid.
    for (const FamilyDef& def : kFamilies) {
        Family family;
        family.id = int(families_.size()) + 1;
        family.def = &def;
        families_.push_back(family);
        familia_.row(family.id, def.code, def.name, def.active ? 1 : 0);
    }
    // Production lot parameters serve every family; the raw-material ones none.
    for (int param : {int(kLotProduction), int(kLotExport), int(kLotLeftover), int(kLotRepack),
                      int(kLotNoNumber), int(kLotBranchProduction), int(kLotBranchLeftover)})
        for (const Family& family : families_)
            familiaLote_.row(param, family.id);
}

// Appends the group to groups_, writes its row with id = position + 1 and returns the position.
// family is a family code: it is stored as is on the Group, but the row gets the matching family
// id. A family, product or movement of 0 is written as NULL. kind takes method's first letter and
// falls back to 'P' when method is null, so raw-material and industrial groups read as 'P' in
// memory even though no method is written.
int Builder::addGroup(double code, const QByteArray& name, char tipo, const char* method,
                      double target, int family, int product, int movement) {
    Group group;
    group.id = int(groups_.size()) + 1;
    group.code = code;
    group.family = family;
    group.kind = method ? method[0] : 'P';
    group.target = target;
    group.movement = movement;
    groups_.push_back(group);
    // tipo_grupo is bound as one-character text, hence the null-terminated two-byte buffer.
    const char tipoText[2] = {tipo, 0};
    grupo_.row(group.id, code, name, tipoText,
               method ? Nullable<QByteArray>(method) : Nullable<QByteArray>(), target,
               family ? Nullable<int>(familyId(family)) : Nullable<int>(),
               product ? Nullable<int>(product) : Nullable<int>(),
               movement ? Nullable<int>(movement) : Nullable<int>());
    return group.id - 1;
}

// Linear search by family code. It returns 0 when no family has that code; familyOf then indexes
// size_t(-1), so at() throws std::out_of_range.
int Builder::familyId(int code) const {
    for (const Family& f : families_)
        if (f.def->code == code)
            return f.id;
    return 0;
}

// Uses the same scheme as addGroup: seq = position + 1 and the position is returned. A material of
// 0 is replaced by one derived from seq, so the 12th product gets 700012. A nonzero material is
// kept, which lets two products share one stock material. A group of -1 writes a NULL group and
// the product joins no group's list.
int Builder::addProduct(int code, const QByteArray& name, int group, double target,
                        Nullable<double> reprocess, const char* classification, int material) {
    Product p;
    p.seq = int(products_.size()) + 1;
    p.group = group;
    p.target = target;
    p.reprocess = reprocess;
    p.material = material ? material : 700000 + p.seq;
    products_.push_back(p);
    produto_.row(p.seq, code, name,
                 group >= 0 ? Nullable<int>(groups_[size_t(group)].id) : Nullable<int>(), target,
                 reprocess, p.material,
                 classification ? Nullable<QByteArray>(classification) : Nullable<QByteArray>());
    if (group >= 0)
        groups_[size_t(group)].products.push_back(p.seq - 1);
    return p.seq - 1;
}

void Builder::addCuts(int group, const std::vector<Cut>& cuts,
                      const std::vector<const char*>& packs, const char* suffix,
                      double reprocessBase, double boxKg) {
    // g refers into groups_. addProduct only adds products, never groups, so the reference stays
    // valid through the loop.
    Group& g = groups_[size_t(group)];
    int n = 0;
    for (const Cut& cut : cuts) {
        for (const char* pack : packs) {
            QByteArray name(cut.name);
            if (suffix)
                name += QByteArray(" ") + suffix;
            name += QByteArray(" ") + pack;
            // n counts every cut-and-pack pair in the group, and lround rounds the scaled double
            // code instead of truncating it. A group coded 10.1 gives products 101001, 101002, and
            // so on.
            const int code = int(std::lround(g.code * 10)) * 1000 + ++n;
            // A product's target is the yield its group reaches when it makes only that
            // product; the presentation moves it a little.
            double target = round2(g.target + catalogue_.uniform(-2.5, 2.5));
            // catalogue_ is drawn in a fixed call order, so adding, removing or reordering a draw
            // here or an addCuts call can change every product written afterwards.
            Nullable<double> reprocess = round2(reprocessBase + catalogue_.uniform(-2, 2));
            if (catalogue_.chance(0.1))
                reprocess = {};
            if (catalogue_.chance(0.012))
                target = 0.0;  // not configured yet
            const int p = addProduct(code, name, group, target, reprocess);
            products_[size_t(p)].pieceKg = cut.pieceKg;
            products_[size_t(p)].boxKg = boxKg;
        }
    }
    // The group keeps the base reprocess value, while its products hold the varied ones.
    g.reprocess = reprocessBase;
}

// Raw-material groups are written first, so they take ids 1 to kRawGroups.size() and codes 1, 2,
// ... with tipo 'M' and no method.
void Builder::writeCatalogue() {
    int rawCode = 9001;
    std::vector<int> rawGroups;
    for (size_t i = 0; i < kRawGroups.size(); ++i)
        rawGroups.push_back(addGroup(double(i + 1), kRawGroups[i], 'M', nullptr, 0.0, 0));

    for (const FamilyDef& def : kFamilies) {
        Family& family = familyOf(def.code);
        const QByteArray of(def.of);
        const double base = def.base;
        // The parent group's target is the sum of the family's first, second and industrial
        // targets; it gets no products and its index is not kept.
        addGroup(base, "CARNES " + of, 'P', "P",
                 def.firstTarget + def.secondTarget + def.industrialTarget, def.code);

        const int first = addGroup(base + 0.1, def.firstName, 'P', "P", def.firstTarget, def.code);
        groups_[size_t(first)].exportGroup = def.firstIsExport;
        addCuts(first, *def.firstCuts, *def.firstPacks, nullptr, def.firstReprocess,
                def.firstIsExport ? 18.0 : 16.8);
        family.cutGroups.push_back(first);
        if (def.secondName) {
            const int second =
                addGroup(base + 0.2, def.secondName, 'P', "P", def.secondTarget, def.code);
            addCuts(second, *def.secondCuts, *def.secondPacks, nullptr, def.secondReprocess,
                    def.secondCuts == &kBlockCuts ? 25.0 : 16.8);
            family.cutGroups.push_back(second);
        }
        if (def.industrialSuffix) {
            // Industrial meat is measured from lots like the cuts, with no method set.
            const int industrial = addGroup(base + 1, "CARNE INDUSTRIAL " + of, 'P', nullptr,
                                            def.industrialTarget, def.code);
            addCuts(industrial, kIndustrialCuts, kIndustrialPacks, def.industrialSuffix,
                    def.industrialReprocess, 25.0);
            family.cutGroups.push_back(industrial);
        }

        const int byproduct = addGroup(base + 5, def.byproductName, 'S', "M", def.byproductTarget,
                                       def.code, 0, def.movement);
        family.byproduct = byproduct;
        // By-product codes are int(base + 5) * 10000 plus a role number, so a base of 10 gives
        // 150001 for bone, 150002 for cartilage, and so on.
        const int code = int(base + 5) * 10000;
        Group* g = &groups_[size_t(byproduct)];
        // Family code 5 gets only two by-products, filed under the bone and cartilage roles, and
        // its cso and bulk stay -1. Family 6 has no CSO product and drops the "BOVINO " word. Only
        // family 1 gets the bulk bone.
        if (def.code == 5) {
            g->bone = addProduct(code + 1, "GORDURA BOVINA DAS APARAS", byproduct,
                                 def.byproductTarget, {});
            g = &groups_[size_t(byproduct)];
            g->cartilage =
                addProduct(code + 2, "SEBO DAS APARAS", byproduct, def.byproductTarget, {});
        } else {
            const QByteArray bovine = def.code == 6 ? "" : "BOVINO ";
            const int bone =
                addProduct(code + 1, "OSSO " + bovine + of, byproduct, def.byproductTarget, {});
            const int cartilage = addProduct(code + 2, "CARTILAGEM E NERVOS " + of, byproduct,
                                             def.byproductTarget, {});
            int cso = -1, bulk = -1;
            if (def.code != 6)
                cso = addProduct(code + 3, "OSSO " + of + " CSO", byproduct, def.byproductTarget,
                                 {}, "CSO");
            if (def.code == 1)
                // Same material as the bone: one stock entry maps to two products.
                bulk =
                    addProduct(code + 4, "OSSO BOVINO " + of + " A GRANEL", byproduct,
                               def.byproductTarget, {}, nullptr, products_[size_t(bone)].material);
            g = &groups_[size_t(byproduct)];
            g->bone = bone;
            g->cartilage = cartilage;
            g->cso = cso;
            g->bulk = bulk;
        }

        // The standard group exists only when standardTarget is above zero. Its tallow product is
        // listed among the by-product group's products, while the standard group's row carries the
        // tallow's seq and ownProduct carries its index.
        if (def.standardTarget > 0) {
            // The tallow posted at closing belongs to the stock-measured group: the
            // closing entry is what keeps it from counting twice.
            const int tallow =
                addProduct(code + 5, "SEBO " + QByteArray(def.code == 6 ? "" : "BOVINO ") + of,
                           byproduct, def.byproductTarget, {});
            family.standard = addGroup(base + 6, "SEBO " + of + " - RENDIMENTO PADRÃO", 'S', "R",
                                       def.standardTarget, def.code, products_[size_t(tallow)].seq);
            groups_[size_t(family.standard)].ownProduct = tallow;
        }
        const int lossCode = int(base + 9) * 10000 + 1;
        // The loss group's row must name its product's seq before that product exists. With 40
        // products so far, the loss product becomes index 40 with seq 41, which is what addProduct
        // assigns next.
        const int lossProduct = int(products_.size());  // the next product
        family.loss = addGroup(base + 9, "QUEBRA DA DESOSSA " + of, 'S', "D", def.lossTarget,
                               def.code, lossProduct + 1);
        addProduct(lossCode, "QUEBRA DA DESOSSA " + of, family.loss, 0.0, {});
        groups_[size_t(family.loss)].ownProduct = lossProduct;

        // mainFeeds holds the cut groups, then the by-product group, then the standard group if
        // there is one, then the loss group.
        family.mainFeeds = family.cutGroups;
        family.mainFeeds.push_back(family.byproduct);
        if (family.standard >= 0)
            family.mainFeeds.push_back(family.standard);
        family.mainFeeds.push_back(family.loss);
    }

    // Products made now and then that no group claims.
    looseProduct_ = addProduct(990001, "AMOSTRA PARA ANÁLISE LABORATORIAL", -1, 0.0, {});
    // Neither product joins a group; only the first one's index is remembered.
    addProduct(990002, "MIÚDOS DIVERSOS", -1, 0.0, {});

    // Raw products take codes 9001 onward in kRaws order, and raws_ is filled in that same order,
    // so an index into kRaws is also an index into raws_.
    for (const RawDef& def : kRaws) {
        Raw raw;
        raw.def = &def;
        const int p = addProduct(rawCode++, def.name,
                                 def.rawGroup >= 0 ? rawGroups[size_t(def.rawGroup)] : -1, 0.0, {});
        raw.product = products_[size_t(p)].seq;
        const Family& family = familyOf(def.family);
        // Reprocess raws feed the cut groups and the loss group only, leaving out the by-product
        // and standard groups; damaged raws get no feeds.
        if (def.kind == RawKind::Reprocess) {
            raw.feeds = family.cutGroups;
            raw.feeds.push_back(family.loss);
        } else if (def.kind != RawKind::Damaged) {
            raw.feeds = family.mainFeeds;
        }
        // Damaged quarters have no mapping, yet their meat still comes out.
        raw.yieldsTo = def.kind == RawKind::Damaged ? family.mainFeeds : raw.feeds;
        // Writes one grupo_materia_prima row per fed group, so a raw with empty feeds writes none.
        for (int g : raw.feeds)
            grupoMp_.row(raw.product, groups_[size_t(g)].id);
        raws_.push_back(raw);
    }

    // Weighted targets supplied by the database for a few groups.
    const std::pair<double, double> metas[] = {{10.2, 24.5}, {25, 18.2}, {36, 9.5}, {40.1, 30.8}};
    // Group codes are doubles such as base + 0.1, so they are matched within 1e-9 rather than with
    // ==. A pair whose code matches no group writes nothing.
    for (const auto& [code, meta] : metas)
        for (const Group& g : groups_)
            if (std::abs(g.code - code) < 1e-9)
                meta_.row(g.id, meta);
}

// Customer codes run from 1 in list order, 11 in all.
void Builder::writeSales() {
    const char* customers[] = {"ORIENTE DISTANT FOODS TRADING LTD",
                               "IMPORTADORA MAR DO NORTE B.V.",
                               "AL WADI MEAT TRADING LLC",
                               "PACIFIC BLUE PROVISIONS CO.",
                               "DISTRIBUIDORA SABOR DO CAMPO LTDA",
                               "ATACADO RIO CLARO DE ALIMENTOS LTDA",
                               "EURO-CARNES HANDELSGESELLSCHAFT",
                               "SUL AMERICANA FOOD SERVICE LTDA",
                               "DRAGÃO VERMELHO IMPORT & EXPORT LTD",
                               "MEDITERRÂNEO ALIMENTOS S.R.L.",
                               "HALAL CRESCENTE DISTRIBUTION FZE"};
    int code = 0;
    for (const char* name : customers)
        cliente_.row(++code, name);
    // Contracts go to customers in rotation: contract 1 to customer 1, contract 11 to customer 11,
    // contract 12 back to customer 1. Contract kContracts (36) gets a NULL customer.
    for (int i = 1; i <= kContracts; ++i) {
        const QByteArray reference = "CT-" + QByteArray::number(4100 + i) + "/2026";
        // The last one is a sample shipment whose customer is not registered yet.
        ordemVenda_.row(i, reference,
                        i == kContracts ? Nullable<int>() : Nullable<int>((i - 1) % 11 + 1));
    }
    const char* suppliers[] = {"FAZENDA SANTA HELENA",
                               "AGROPECUÁRIA TRÊS LAGOAS LTDA",
                               "FAZENDA BOA ESPERANÇA",
                               "COOPERATIVA DOS PECUARISTAS DO VALE",
                               "FAZENDA SÃO JOÃO DO ARAGUAIA",
                               "AGRO PECUÁRIA CAMPO VERDE S/A",
                               "FRIGORÍFICO PARCEIRO DO OESTE LTDA"};
    // suppliers_ doubles as the id counter, so supplier ids run 1 to 7 and the member ends up
    // holding the supplier count.
    for (const char* name : suppliers)
        entidade_.row(++suppliers_, name);
}

// raw maps a kRaws name to its index and returns -1 when the name is absent. Because raws_ mirrors
// kRaws, the indices in each mix also index raws_.
void Builder::defineStreams() {
    auto raw = [](const char* name) {
        for (size_t i = 0; i < kRaws.size(); ++i)
            if (qstrcmp(kRaws[i].name, name) == 0)
                return int(i);
        return -1;
    };
    const int fore = raw("DIANTEIRO BOVINO"), foreThird = raw("DIANTEIRO BOVINO DE TERCEIROS"),
              foreDamaged = raw("DIANTEIRO BOVINO AVARIADO"), hind = raw("TRASEIRO BOVINO"),
              hindThird = raw("TRASEIRO BOVINO DE TERCEIROS"),
              flank = raw("PONTA DE AGULHA BOVINA"), cowFore = raw("DIANTEIRO DE VACA"),
              cowHind = raw("TRASEIRO DE VACA"),
              foreReprocess = raw("CORTES DO DIANTEIRO PARA REPROCESSO"),
              hindReprocess = raw("CORTES DO TRASEIRO PARA REPROCESSO"),
              trimmings = raw("APARAS BOVINAS"), bufFore = raw("DIANTEIRO BUBALINO"),
              bufHind = raw("TRASEIRO BUBALINO");
    // Fields follow Stream's order: company, line, family code, operation, daily weighings, orders
    // per day, weekday mask, October-only flag, start hour, hours, raw mix and mother-order flag.
    // Weekday masks use QDate numbering, so kMonSat sets bits 1 to 6 and bit(2) | bit(4) means
    // Tuesday and Thursday. The shares in each mix add up to 1.
    streams_ = {
        {kMainCompany,
         kLineFore,
         1,
         'P',
         1400,
         2,
         kMonSat,
         false,
         6,
         16,
         {{fore, 0.90}, {foreThird, 0.09}, {foreDamaged, 0.01}},
         true},
        {kMainCompany,
         kLineHind,
         2,
         'P',
         1350,
         2,
         kMonSat,
         false,
         6,
         16,
         {{hind, 0.92}, {hindThird, 0.08}},
         true},
        {kMainCompany, kLineMixed, 3, 'P', 350, 1, kMonSat, false, 6, 4, {{flank, 1.0}}, true},
        {kMainCompany,
         kLineMixed,
         4,
         'P',
         550,
         1,
         kMonSat,
         false,
         10,
         6,
         {{cowFore, 0.5}, {cowHind, 0.5}},
         true},
        // Reprocessing runs without a mother order; reclassification always uses code C.
        {kMainCompany,
         kLineMixed,
         1,
         'R',
         60,
         1,
         bit(2) | bit(4),
         false,
         16,
         2,
         {{foreReprocess, 1.0}},
         false},
        {kMainCompany,
         kLineMixed,
         2,
         'C',
         60,
         1,
         bit(3) | bit(5),
         false,
         18,
         2,
         {{hindReprocess, 1.0}},
         true},
        {kMainCompany,
         kLineHind,
         2,
         'R',
         40,
         1,
         bit(6),
         false,
         22,
         1,
         {{hindReprocess, 1.0}},
         false},
        {kMainCompany,
         kLineTrimmings,
         5,
         'P',
         80,
         1,
         bit(1) | bit(3) | bit(5),
         false,
         7,
         5,
         {{trimmings, 1.0}},
         true},
        {kBranchCompany, kLineBranch, 2, 'P', 150, 1, kMonFri, false, 6, 8, {{hind, 1.0}}, true},
        {kMainCompany,
         kLineFore,
         6,
         'P',
         200,
         1,
         kMonSat,
         true,
         22,
         2,
         {{bufFore, 0.5}, {bufHind, 0.5}},
         true},
    };
    // Holds one leftover list per stream, indexed like streams_. Assigning also resets the lists,
    // so defineStreams must run before any day is written.
    leftovers_.assign(streams_.size(), {});
}

// Day numbers come from Calendar::dayOf. Sundays (dayOfWeek 7) and days 2 and 20 are skipped, and
// the loop stops once addDays leaves the month.
std::vector<int> Builder::workingDays() {
    std::vector<int> days = {Calendar::dayOf(QDate(2026, 10, 30)),
                             Calendar::dayOf(QDate(2026, 10, 31))};
    for (QDate d(2026, 11, 1); d.month() == 11; d = d.addDays(1))
        if (d.dayOfWeek() != 7 && d.day() != 2 && d.day() != 20)
            days.push_back(Calendar::dayOf(d));
    return days;
}

}  // namespace norva::plantdb::demo
