// The field descriptions of the GEX tables (resources 21200-21238): the record
// layout of every data file and the labels formulas name fields by.
//
// Each row is one field in record order: name, label, type, length in bytes,
// the description id of the table its value is a key of (0 none), flags. A
// field lies at the sum of the lengths of the stored fields before it. NO marks
// a field not offered to queries (it still occupies its bytes); the one field
// that is not stored, Liga_Inv of FACT and COMP, comes after every stored one.
// Labels repeat in some tables (the accumulation tables, INVE, MULT); that is
// how the tables are, and a formula reaches the first field of a label.
#include "resources/resource_format.h"
#include "resources/resource_parts.h"

namespace gexres {
namespace {

// Holds the field layouts as compile-time arrays, wraps them in descriptions that carry the
// resource ids, and encodes each description into the bytes served for it. Data flows one way: a
// Field array is viewed by a table or control description, Rc takes that object as a template
// argument, kEncoded runs the writer over it in the compiler, and kResources gathers the results.
// Row order is itself data, since no offset is written anywhere: inserting, removing or resizing a
// stored row shifts every stored field after it. The lengths must therefore keep adding up to the
// record length in the dictionary.
constexpr std::uint16_t NO = kNotOffered;
// Sets both flag bytes, 0x0101: the field is listed for queries yet adds nothing to the record.
// The length written in such a row must stay out of every offset and record sum.
constexpr std::uint16_t kLinkNotStored = kOffered | kNotStored;

// clang-format off
constexpr Field kClie[] = {
  {"CClie",      "<Clie-Clave>",            2,  5},
  {"Status",     "<Clie-Status>",           1,  1},
  {"Nombre",     "<Clie-Nombre>",           2, 60},
  {"RFC",        "<Clie-RFC>",              2, 15},
  {"Dir",        "<Clie-Direccion>",        2, 40},
  {"Pob",        "<Clie-Poblacion>",        2, 30},
  {"Codigo",     "<Clie-Codigo_Postal>",    2,  5},
  {"Telefono",   "<Clie-Tel\xE9" "fono>",   2, 25},
  {"Atencion",   "<Clie-Atencion>",         2, 20},
  {"Aten_cob",   "<Clie-Atn_Cobranza>",     2, 20},
  {"Rev_pag",    "<Clie-Rev_y_Pago>",       2,  4},
  {"Clasific",   "<Clie-Clasificacion>",    2,  5},
  {"Dias_cre",   "<Clie-Dias_de_credito>",  7,  2},
  {"Fch_ultcom", "<Clie-Fech_Ult_Vta>",     3,  3},
  {"Vend",       "<Clie-Vendedor>",         2,  5, 21210},  // a customer query reaches the salesman through it
  {"Descuento",  "<Clie-Descuento>",        8,  4},
  {"Lim_cred",   "<Clie-L\xEDmite_credito>", 9, 8},
  {"Saldo",      "<Clie-Saldo>",            9,  8},
  {"Vtas",       "<Clie-Ventas_Anuales>",   9,  8},
  {"Obser",      "<Clie-Observaciones>",   36,  4, 0, NO},
  {"Colonia",    "<Clie-Colonia>",          2, 20},
  {"Fax",        "<Clie-Fax>",              2, 25},
};

// Row for row the same types and lengths as kClie, 317 bytes in all, so a field lies at the same
// offset in both files; Saldo, for example, starts at byte 252. The differences are in labels and
// links: Vend refers to no table here. The literal of Telefono is split after \xE9 because the f
// that follows is a hex digit and would be read as part of the escape; L\xEDmite needs no split,
// since m is not one.
constexpr Field kProv[] = {
  {"CProv",      "<Prov-Clave>",            2,  5},
  {"Status",     "<Prov-Status>",           1,  1},
  {"Nombre",     "<Prov-Nombre>",           2, 60},
  {"RFC",        "<Prov-RFC>",              2, 15},
  {"Dir",        "<Prov-Direccion>",        2, 40},
  {"Pob",        "<Prov-Poblacion>",        2, 30},
  {"Codigo",     "<Prov-Codigo_Postal>",    2,  5},
  {"Telefono",   "<Prov-Tel\xE9" "fono>",   2, 25},
  {"Atencion",   "<Prov-Atencion>",         2, 20},
  {"Aten_cob",   "<Prov-Atn_Cobranza>",     2, 20},
  {"Rev_pag",    "<Prov-Rev_y_Pago>",       2,  4},
  {"Clasific",   "<Prov-Clasificacion>",    2,  5},
  {"Dias_cre",   "<Prov-Dias_de_credito>",  7,  2},
  {"Fch_ultcom", "<Prov-Fech_Ult_Cmp>",     3,  3},
  {"Vend",       "<Prov-Vendedor>",         2,  5},
  {"Descuento",  "<Prov-Descuento>",        8,  4},
  {"Lim_cred",   "<Prov-L\xEDmite_credito>", 9, 8},
  {"Saldo",      "<Prov-Saldo>",            9,  8},
  {"Vtas",       "<Prov-Compras_Anuales>",  9,  8},
  {"Obser",      "<Prov-Observaciones>",   36,  4, 0, NO},
  {"Colonia",    "<Prov-Colonia>",          2, 20},
  {"Fax",        "<Prov-Fax>",              2, 25},
};

// The header record of a sales document, 189 stored bytes. It starts with tip_reg, tip_doc and
// cve_doc at bytes 0, 1 and 2, the same places as in kParf, so these three can be read before it
// is known which of the two layouts applies. cve_clpv at byte 9 links to the customers and
// cve_vend at byte 16 to the salesmen. Liga_Inv has to remain last: a reader that adds up lengths
// without testing the flag still gets every stored offset right.
constexpr Field kFact[] = {
  {"tip_reg",    "<Fac-Tipo_registro>",     1,  1, 0, NO},
  {"tip_doc",    "<Fac-Tipo_documento>",    1,  1},
  {"cve_doc",    "<Fac-Documento>",         2,  7},
  {"cve_clpv",   "<Fac-Cliente>",           2,  5, 21200},
  {"mostra",     "<Fac-Mostrador>",         1,  1},
  {"status",     "<Fac-Status>",           34,  1},
  {"cve_vend",   "<Fac-Vendedor>",          2,  5, 21210},
  {"cve_pedi",   "<Fac-Pedido>",            2,  7},
  {"fecha_doc",  "<Fac-Fecha_docto>",       3,  3},
  {"fecha_ent",  "<Fac-Fecha_entrega>",     3,  3},
  {"fecha_ven",  "<Fac-Fecha_venc>",        3,  3},
  {"can_tot",    "<Fac-Subtotal>",          9,  8},
  {"imp_tot1",   "<Fac-Impuesto1>",         9,  8},
  {"imp_tot2",   "<Fac-Impuesto2>",         9,  8},
  {"des_tot",    "<Fac-Desc_Com>",          9,  8},
  {"des_fin",    "<Fac-Desc_Fin>",          9,  8},
  {"com_tot",    "<Fac-Comisiones>",        9,  8},
  {"obs_cond",   "<Fac-Obs_cond>",          2, 25},
  {"obs_envi",   "<Fac-Obs_env>",          35,  4, 0, NO},
  {"obs_fact",   "<Fac-Obs_fact>",         35,  4, 0, NO},
  {"obs_clie",   "<Fac-Obs_Clie>",         35,  4, 0, NO},
  {"num_part",   "<Fac-Num_Part>",          5,  2, 0, NO},
  {"num_alma",   "<Fac-Num_Almac>",         4,  1},
  {"act_cxc",    "<Fac-ActCxc>",            1,  1, 0, NO},
  {"act_kav",    "<Fac-ActKav>",            1,  1, 0, NO},
  {"bloq",       "<Fac-Bloqueado>",         6,  1, 0, NO},
  {"cve_cons",   "<Fac-Consigna>",          2,  5},
  {"strNoGuia",  "<Fac-No_Guia>",           2, 15},
  {"strModoEnv", "<Fac-Modo_Env>",          2, 20},
  {"DocAntSig",  "<Fac-DocAntSig>",         2,  9},
  {"num_moned",  "<Fac-Num_moneda>",        2,  2},
  {"TipCamb",    "<Fac-Tipo_cambio>",       9,  8},
  {"NoPagos",    "<Fac-NumPagos>",          7,  2, 0, NO},
  {"Liga_Inv",   "<Fac_Liga_Inv>",         38,  1, 21209, kLinkNotStored},
};

// The line record kept in the same file as kFact. Its fields add up to 143 bytes, which fits
// inside the 189-byte record, and a field added here has 46 bytes to grow into before the file's
// record length would have to change. The dictionary test measures only the header layout of a
// pair, so it does not notice a wrong length in these rows. cve_art at byte 9 is the link from a
// line to its product.
constexpr Field kParf[] = {
  {"tip_reg",    "<FacPar-Tipo_reg>",       1,  1, 0, NO},
  {"tip_doc",    "<FacPar-Tipo_docto>",     1,  1},
  {"cve_doc",    "<FacPar-Cve_docto>",      2,  7},
  {"cve_art",    "<FacPar-Producto>",       2, 16, 21209},
  {"cant",       "<FacPar-Cantidad>",       9,  8},
  {"pxs",        "<FacPar-Pend_x_Surtir>",  9,  8},
  {"prec",       "<FacPar-Precio>",         9,  8},
  {"cost",       "<FacPar-Costo>",          9,  8},
  {"impu1",      "<FacPar-Impuesto1>",      8,  4},
  {"impu2",      "<FacPar-Impuesto2>",      8,  4},
  {"desc1",      "<FacPar-Descuento1>",     8,  4},
  {"desc2",      "<FacPar-Descuento2>",     8,  4},
  {"desc3",      "<FacPar-Descuento3>",     8,  4},
  {"comi",       "<FacPar-Comisiones>",     8,  4},
  {"par_ant",    "<FacPar-Par_ant>",        5,  2},
  {"tip_ant",    "<FacPar-Tip_ant>",        1,  1},
  {"doc_ant",    "<FacPar-Doc_ant>",        2,  7},
  {"par_sig",    "<FacPar-Par_sig>",        5,  2},
  {"tip_sig",    "<FacPar-Tip_ant>",        1,  1},
  {"doc_sig",    "<FacPar-Doc_sig>",        2,  7},
  {"par_asig",   "<FacPar-Par_asig>",       5,  2},
  {"tip_asig",   "<FacPar-Tip-asig>",       1,  1},
  {"doc_asig",   "<FacPar-Doc_asig>",       2,  7},
  {"act_inv",    "<FacPar-Act_Inv>",        1,  1, 0, NO},
  {"num_alm",    "<FacPar-Num_alm>",        4,  1},
  {"polits",     "<FacPar-Politicas>",      2,  3},
  {"tip_cam",    "<FacPar-Tipo_camb>",      8,  4},
  {"reg_serie",  "<FacPar-Reg_ser>",       35,  4, 0, NO},
  {"reg_obs",    "<FacPar-Reg_obs>",       35,  4, 0, NO},
  {"apar",       "<FacPar-Apartados>",      9,  8},
  {"uni_venta",  "<FacPar-Uni_med>",        2,  2},
  {"tipo_prod",  "<FacPar-Tipo_prod>",      1,  1},
  {"u4Sec",      "<FacPar-Lotes_Ped>",     35,  4, 0, NO},
};

// A stock movement, 96 bytes. A row has room for one referred table only, so Clave_clpv, labelled
// for customer or supplier, links to the customers (21200). Fields marked NO in the middle still
// count: Db8Exist starts at byte 87 because Afec_kav, Obs_minv, Reg_serie, uni_venta and U4Sec
// take 15 bytes after Almacen.
constexpr Field kMinv[] = {
  {"Clv_art",    "<Movin-Producto>",        2, 16, 21209},
  {"Tipo_mov",   "<Movin-Tipo_movimiento>", 4,  1},
  {"Fecha_docu", "<Movin-Fecha>",           3,  3},
  {"Refer",      "<Movin-Documento>",       2,  9},
  {"Clave_clpv", "<Movin-Cliente_Proveed>", 2,  5, 21200},
  {"Vend",       "<Movin-Vendedor>",        2,  5, 21210},
  {"Cant",       "<Movin-Cantidad>",        9,  8},
  {"Cant_cost",  "<Movin-Cant_x_costear>",  9,  8},
  {"Precio",     "<Movin-Precio_unitario>", 9,  8},
  {"Costo",      "<Movin-Costo_unitario>",  9,  8},
  {"Almacen",    "<Movin-Almacen>",         4,  1},
  {"Afec_kav",   "<Movin-Afec_kav>",        1,  1, 0, NO},
  {"Obs_minv",   "<Movin-Obs_minv>",       35,  4, 0, NO},
  {"Reg_serie",  "<Movin-Reg_serie>",      35,  4, 0, NO},
  {"uni_venta",  "<Movin-uni_vta>",         2,  2, 0, NO},
  {"U4Sec",      "<Movin-Lotes_ped>",      35,  4, 0, NO},
  {"Db8Exist",   "<Movin-Existencia>",      9,  8},
  {"Tipo_prod",  "<Movin-Tipo_prod>",       1,  1, 0, NO},
};

// The purchase header, 145 stored bytes. It is not kFact under other names: tip_ref comes before
// the document number, which puts cve_doc at byte 3 instead of 2, and cve_ref follows it at byte
// 10. The party in cve_clpv links to the suppliers (21201), not to the customers. Liga_Inv stands
// last and outside the sum, as in kFact.
constexpr Field kComp[] = {
  {"tip_reg",    "<Comp-Tipo_reg>",         1,  1, 0, NO},
  {"tip_doc",    "<Comp-Tipo_doc>",         1,  1},
  {"tip_ref",    "<Comp-Tipo_refe>",        1,  1},
  {"cve_doc",    "<Comp-Cve_doc>",          2,  7},
  {"cve_ref",    "<Comp-Cve_Refe>",         2,  7},
  {"cve_clpv",   "<Comp-Proveedor>",        2,  5, 21201},
  {"status",     "<Comp-Status>",          34,  1},
  {"su_refer",   "<Comp-Referencia>",       2,  9},
  {"fecha_doc",  "<Comp-Fecha_docto>",      3,  3},
  {"fecha_rec",  "<Comp-Fecha_rec>",        3,  3},
  {"fecha_pag",  "<Comp-Fecha_pag>",        3,  3},
  {"can_tot",    "<Comp-Cant_tot>",         9,  8},
  {"imp_tot1",   "<Comp-Impuesto1>",        9,  8},
  {"imp_tot2",   "<Comp-Impuesto2>",        9,  8},
  {"des_tot",    "<Comp-des_tot>",          9,  8},
  {"des_fin",    "<Comp-des_fin>",          9,  8},
  {"tot_ind",    "<Comp-Tot_ind>",          9,  8},
  {"obs_cond",   "<Comp-Obs_cond>",         2, 25},
  {"obs_comp",   "<Comp-Obs_comp>",        35,  4, 0, NO},
  {"num_part",   "<Comp-Num_part>",         5,  2, 0, NO},
  {"num_alma",   "<Comp-num_alma>",         4,  1},
  {"act_cxp",    "<Comp-Act_Cxc>",          1,  1, 0, NO},
  {"act_kav",    "<Comp-Act_Kav>",          1,  1, 0, NO},
  {"bloq",       "<Comp-Bloqueado>",        6,  1, 0, NO},
  {"num_moned",  "<Comp-Num_moned>",        2,  2},
  {"TipCamb",    "<Comp-Tip_cambio>",       9,  8},
  {"DocAntSig",  "<Comp-Doc_antsig>",       2,  9},
  {"NoPagos",    "<Comp-NoPagos>",          7,  2, 0, NO},
  {"Liga_Inv",   "<Comp_Liga_Inv>",        38,  1, 21209, kLinkNotStored},
};

// The purchase line, 135 bytes within the 145-byte record of its file. The document number lies at
// byte 2 here but at byte 3 in kComp, so code that reads cve_doc has to know first which of the
// two layouts the record follows. Unlike in kParf, act_inv, reg_serie, reg_obs and u4Sec have no
// NO flag and are therefore offered to queries.
constexpr Field kParc[] = {
  {"tip_reg",    "<CmpPar-Tipo_reg>",       1,  1, 0, NO},
  {"tip_doc",    "<CmpPar-Tipo_doc>",       1,  1},
  {"cve_doc",    "<CmpPar-Cve_doc>",        2,  7},
  {"cve_art",    "<CmpPar-Producto>",       2, 16, 21209},
  {"cant",       "<CmpPar-Cantidad>",       9,  8},
  {"pxr",        "<CmpPar-Pend_X_rec>",     9,  8},
  {"prec",       "<CmpPar-Precio>",         9,  8},
  {"cost",       "<CmpPar-Costo>",          9,  8},
  {"impu1",      "<CmpPar-Impuesto1>",      8,  4},
  {"impu2",      "<CmpPar-Impuesto2>",      8,  4},
  {"descu",      "<CmpPar-Descuento>",      8,  4},
  {"par_ant",    "<CmpPar-Par_ant>",        5,  2},
  {"tip_ant",    "<CmpPar-Tip_ant>",        1,  1},
  {"doc_ant",    "<CmpPar-Doc_ant>",        2,  7},
  {"par_sig",    "<CmpPar-Par_sig>",        5,  2},
  {"tip_sig",    "<CmpPar-Tip_sig>",        1,  1},
  {"doc_sig",    "<CmpPar-Doc_sig>",        2,  7},
  {"par_asig",   "<CmpPar-Par_asig>",       5,  2},
  {"tip_asig",   "<CmpPar-Tip_asig>",       1,  1},
  {"doc_asig",   "<CmpPar-Doc_asig>",       2,  7},
  {"act_inv",    "<CmpPar-Act_inv>",        1,  1},
  {"num_alm",    "<CmpPar-Num_alma>",       4,  1},
  {"tip_cam",    "<CmpPar-Tip_cambio>",     8,  4},
  {"reg_serie",  "<CmpPar-Reg_serie>",     35,  4},
  {"reg_obs",    "<CmpPar-Reg_obs>",       35,  4},
  {"costo_gex",  "<CmpPar-Costo_gex>",      9,  8},
  {"uni_venta",  "<CmpPar-Uni_venta>",      2,  2},
  {"u4Sec",      "<CmpPar-Lote_ped>",      35,  4},
  {"FactConv",   "<CmpPar-FactConv>",       9,  8},
};

// The product record, 263 bytes, whose first 16 bytes are the key that the rows referring to 21209
// hold. Those rows use length 16 too, so a change to Clv_art has to be made in all of them. The
// five prices stand together from byte 117, 8 bytes each, so precio3 starts at 133. Proveedor1
// links to the suppliers, while Proveedor2 carries no link.
constexpr Field kInve[] = {
  {"Clv_art",    "<Inv-Producto>",          2, 16},
  {"Status",     "<Inv-Status>",            1,  1, 0, NO},
  {"Descr",      "<Inv-Descripcion>",       2, 40},
  {"Num_serie",  "<Inv-Num_Serie>",         1,  1, 0, NO},
  {"Uni_med",    "<Inv-Unid_medida>",       2,  2},
  {"Uni_emp",    "<Inv-Unid_de_empaque>",   8,  4},
  {"Lin_prod",   "<Inv-Linea_Producto>",    2,  5},
  {"Ctrl_alm",   "<Inv-Control_Almacen>",   2, 10},
  {"Impuesto1",  "<Inv-Impuesto_1>",        8,  4},
  {"Impuesto2",  "<Inv-Impuesto_2>",        8,  4},
  {"Proveedor1", "<Inv-Proveedor_1>",       2,  5, 21201},
  {"Proveedor2", "<Inv-Impuesto_2>",        2,  5},
  {"Tiem_surt",  "<Inv-Tiempo_de_surtido>", 7,  2},
  {"Stock_min",  "<Inv-Stock_minimo>",      9,  8},
  {"Stock_max",  "<Inv-Stock_maximo>",      9,  8},
  {"Tip_costeo", "<Inv-Tipo_costeo>",       1,  1},
  {"Tipo_camb",  "<Inv-Divisa>",            1,  1, 0, NO},
  {"precio1",    "<Inv-Precio_publico>",    9,  8},
  {"precio2",    "<Inv-Precio_lista2>",     9,  8},
  {"precio3",    "<Inv-Precio_lista3>",     9,  8},
  {"precio4",    "<Inv-Precio_lista4>",     9,  8},
  {"precio5",    "<Inv-Precio_minimo>",     9,  8},
  {"Fch_ultcom", "<Inv-Fecha_ult_compra>",  3,  3},
  {"Comp_x_rec", "<Inv-Compras_x_recibir>", 9,  8},
  {"Fch_ultvta", "<Inv-Fecha_ult_venta>",   3,  3},
  {"Pend_surt",  "<Inv-Pendientes>",        9,  8},
  {"Exist",      "<Inv-Existencias>",       9,  8},
  {"Costo_prom", "<Inv-Costo_promedio>",    9,  8},
  {"Ult_costo",  "<Inv-Ultimo_costo>",      9,  8},
  {"Vtas_anl_c", "<Inv-Vtas_anual>",        9,  8},
  {"Vtas_anl_m", "<Inv-Vtas_anual_$>",      9,  8},
  {"Obs_inv",    "<Inv-Observaciones>",    35,  4, 0, NO},
  {"Tipo_ele",   "<Inv-Tipo_Ele>",          1,  1},
  {"Uni_alt",    "<Inv-Uni_alterna>",       2,  2},
  {"Fac_conv",   "<Inv-Factor_conv>",       9,  8},
  {"Apart",      "<Inv-Apartados>",         9,  8},
  {"ExisCong",   "<Inv-Exist_Congelada>",   9,  8, 0, NO},
  {"BLote",      "<Inv-Band. Lote>",        4,  1, 0, NO},
  {"BPedimento", "<Inv-Band. Pedimento>",   4,  1, 0, NO},
  {"BSeCaptIF",  "<Inv-Band. Dif.>",        4,  1, 0, NO},
  {"Num_mon",    "<Inv-Numero_de_Moneda>",  2,  2},
  {"Db8InvFis",  "<Inv-Invent_Fisico>",     9,  8},
};

// The salesman record, 5 + 1 + 30 + 4 + 5 = 45 bytes. The 5-byte key matches the Vend and cve_vend
// rows that refer to 21210. Throughout these tables type 2 is the only one whose length varies;
// each other type is written with one length, such as 4 bytes for type 8.
constexpr Field kVend[] = {
  {"Clv_Vend",   "<Vend-Clave>",            2,  5},
  {"Status",     "<Vend-Status>",           1,  1, 0, NO},
  {"Nombre",     "<Vend-Nombre>",           2, 30},
  {"Comi",       "<Vend-Comisi\xF3n>",      8,  4},
  {"Clasific",   "<Vend-Zona>",             2,  5},
};

// Adds up to 50 bytes, which has to equal the record length of the dictionary entry that uses
// description 21211.
constexpr Field kConceptsCxp[] = {
  {"Num_cpto",   "<CCxp-Num_cpto>",         4,  1},
  {"Descr",      "<CCxp-Descripcion>",      2, 17},
  {"Tipo",       "<CCxp-Tipo>",             1,  1},
  {"Cuen_cont",  "<CCxp-Cuen_cont>",        2, 28},
  {"Con_refer",  "<CCxp-Con_refer>",        1,  1},
  {"Gen_cpto",   "<CCxp-Gen_cpto>",         4,  1},
  {"T_cred",     "<CCxp-T_Cred>",           1,  1},
};

// The same types and lengths as kConceptsCxp, again 50 bytes, under labels with a different
// prefix. The arrays are separate because the label is part of the row and a formula names fields
// by it; a layout change in one does not reach the other.
constexpr Field kConceptsCxc[] = {
  {"Num_cpto",   "<CCxc-Num_cpto>",         4,  1},
  {"Descr",      "<CCxc-Descripcion>",      2, 17},
  {"Tipo",       "<CCxc-Tipo>",             1,  1},
  {"Cuen_cont",  "<CCxc-Cuen_cont>",        2, 28},
  {"Con_refer",  "<CCxc-Con_Refer>",        1,  1},
  {"Gen_cpto",   "<CCxc-Gen_cpto>",         4,  1},
  {"T_cred",     "<CCxc-T_Cred>",           1,  1},
};

// A receivables movement, 80 bytes. None of its rows refers to another table, although the first
// one holds a key as long as the customers' key, so the description offers no link to follow from
// here. Importe starts at byte 32 and Impmon_ext at byte 71; both take 8 bytes.
constexpr Field kCuen[] = {
  {"CClie",      "<Cxc-Cve_clpv>",          2,  5},
  {"Status",     "<Cxc-Status>",            1,  1},
  {"Tipo_mov",   "<Cxc-Tipo_mov>",          4,  1},
  {"No_factura", "<Cxc-No_factura>",        2,  7},
  {"Docto",      "<Cxc-Docto>",             2,  9},
  {"Refer",      "<Cxc-Refer>",             2,  9},
  {"Importe",    "<Cxc-Importe>",           9,  8},
  {"Fecha_apli", "<Cxc-Fech_apli>",         3,  3},
  {"Fecha_venc", "<Cxc-Fech_vend>",         3,  3},
  {"Cob",        "<Cxc-Cob>",               2,  5},
  {"Afec_kav",   "<Cxc-Afec_kav>",          1,  1},
  {"Obs_cxccxp", "<Cxc-Obs_cxc_cxp>",      35,  4},
  {"Bank_com",   "<Cxc-Bank_com>",         36,  4},
  {"StrCveVend", "<Cxc-CveVend>",           2,  5},
  {"Num_moned",  "<Cxc-Moneda>",            2,  2},
  {"Tcambio",    "<Cxc-Tipo_cambio>",       8,  4},
  {"Impmon_ext", "<Cxc-Imp_mon_ext>",       9,  8},
  {"cConRefer",  "<Cxc-Con_refer>",         1,  1},
};

// Matches kCuen in types and lengths, so both movement files have 80-byte records with equal
// offsets. Only the name of the first field and the labels differ. A stored field added to one
// table breaks that match unless the other gets it as well.
constexpr Field kPaga[] = {
  {"CProv",      "<Cxp-Cve_clpv>",          2,  5},
  {"Status",     "<Cxp-Status>",            1,  1},
  {"Tipo_mov",   "<Cxp-Tipo_mov>",          4,  1},
  {"No_factura", "<Cxp-No_factura>",        2,  7},
  {"Docto",      "<Cxp-Docto>",             2,  9},
  {"Refer",      "<Cxp-Refer>",             2,  9},
  {"Importe",    "<Cxp-Importe>",           9,  8},
  {"Fecha_apli", "<Cxp-Fech_apli>",         3,  3},
  {"Fecha_venc", "<Cxp-Fech_venc>",         3,  3},
  {"Cob",        "<Cxp-Cob>",               2,  5},
  {"Afec_kav",   "<Cxp-Afec_kav>",          1,  1},
  {"Obs_cxccxp", "<Cxp-Obs_cxc_cxp>",      35,  4},
  {"Bank_com",   "<Cxp-Bank_com>",         36,  4},
  {"StrCveVend", "<Cxp-Cve_vend>",          2,  5},
  {"Num_moned",  "<Cxp-Num_moned>",         2,  2},
  {"Tcambio",    "<Cxp-Tipo_cambio>",       8,  4},
  {"Impmon_ext", "<Cxp-Imp_mon_ext>",       9,  8},
  {"cConRefer",  "<Cxp-con_Refer>",         1,  1},
};

// Stock of one product in one warehouse, 85 bytes. The product and warehouse come at bytes 0 and
// 17, with the status byte between them. ExistReal and ExistCong are withheld from queries but
// fill bytes 60 to 75, which is why bSeCaptIF starts at byte 76.
constexpr Field kMult[] = {
  {"Clv_art",    "<Mult-Producto>",         2, 16, 21209},
  {"Status",     "<Mult-Status>",           1,  1},
  {"Almacen",    "<Mult-Almacen>",          4,  1},
  {"Ctrl_alm",   "<Mult-Control_Almacen>",  2, 10},
  {"Exist",      "<Mult-Existencias>",      9,  8},
  {"stock_min",  "<Mult-Stock_Min>",        9,  8},
  {"stock_max",  "<Mult-Stock_Max>",        9,  8},
  {"comp_x_rec", "<Mult-Comp_x_Rec>",       9,  8},
  {"ExistReal",  "<Mult-Exist_Real>",       9,  8, 0, NO},
  {"ExistCong",  "<Mult-Exist_Real>",       9,  8, 0, NO},
  {"bSeCaptIF",  "<Mult-BandEsDife>",       4,  1},
  {"db8InvFis",  "<Mult-Inv_Fisico>",       9,  8},
};

// One serial number per record, 79 bytes. The serial comes first, so the product key starts at
// byte 25 and not at 0 as in kMult or kMinv, and that row names no referred table. The three
// fields at the end take 12 bytes and are not offered.
constexpr Field kSeri[] = {
  {"No_Serie",   "<No-Serie>",              2, 25},
  {"Clv_art",    "<Serie-Producto>",        2, 16},
  {"Almacen",    "<Serie-Almacen>",         4,  1},
  {"Status",     "<Serie-Status>",          1,  1},
  {"Docto_Ent",  "<Serie-DocEnt>",          2,  9},
  {"Docto_Sal",  "<Serie-DocSal>",          2,  9},
  {"Fecha_Ent",  "<Serie-Fech_Ent>",        3,  3},
  {"Fecha_Sal",  "<Serie-Fech_Sal>",        3,  3},
  {"Liga_Ent",   "<Serie-Liga-Ent>",       36,  4, 0, NO},
  {"Liga_Sal",   "<Serie-Liga-Sal>",       36,  4, 0, NO},
  {"ftrNumSec",  "<Serie-NumSec>",         36,  4, 0, NO},
};

// A lot of a product, 85 bytes, with Lote at byte 16 and Pedimento at byte 28, 12 bytes each. The
// three dates follow from byte 40, and the last of them is not offered, so the date columns that
// queries list are two.
constexpr Field kLtpd[] = {
  {"cve_art",    "<LtPd-Cve_art>",          2, 16},
  {"Lote",       "<LtPd-Lote>",             2, 12},
  {"Pedimento",  "<LtPd-Pedimento>",        2, 12},
  {"fchCaduc",   "<LtPd-Fecha_Caducidad>",  3,  3},
  {"fchAduana",  "<LtPd-Fecha_Aduana>",     3,  3},
  {"fchUltMov",  "<LtPd-FchUltMov>",        3,  3, 0, NO},
  {"Nom_Aduan",  "<LtPd-Nom-Aduana>",       2, 20},
  {"Cantidad",   "<LtPd-Cantidad>",         9,  8},
  {"u4Sec",      "<CmpPar-Lote-ped>",      35,  4, 0, NO},
  {"ftrObs",     "<LtPd-ftrObs>",          35,  4, 0, NO},
};

// Adds up to 48 bytes. Descr is 18 bytes here against 17 in the two CONC layouts, so this is not a
// copy of them with other labels.
constexpr Field kConm[] = {
  {"Num_Cpto",   "<MovInv-Num-cpto>",       4,  1},
  {"Descr",      "<MovInv-Descripcion>",    2, 18},
  {"cpn",        "<MovInv-Cli-Prov>",       1,  1},
  {"Cuen_Cont",  "<MovInv-Cta-Contable>",   2, 28},
};

// 5 + 20 + 28 = 53 bytes. Clv_Lin has the length of Lin_prod in kInve, but that row does not refer
// to this table.
constexpr Field kClin[] = {
  {"Clv_Lin",    "<Linea-Clave>",           2,  5},
  {"Desc_Lin",   "<Linea-Descripcion>",     2, 20},
  {"Cuenta_Kav", "<Linea-Cta-Contable>",    2, 28},
};

// A component of a kit, 66 bytes. Both the kit and its component are 16-byte keys, the length of a
// product key, at bytes 0 and 16. Neither is declared as a link.
constexpr Field kKits[] = {
  {"cve_kit",    "<Kits-Clave>",            2, 16},
  {"cve_art",    "<Kist-Clv-Art.>",         2, 16},
  {"porcen",     "<Kist-Porcentaje>",       9,  8},
  {"por_min",    "<Kist-min>",              9,  8},
  {"por_cost",   "<Kist-cost>",             9,  8},
  {"cantidad",   "<Kist-Cantidad>",         9,  8},
  {"unidad",     "<Kits-Unidad>",           2,  2},
};

// A currency, 40 bytes. The 2-byte num_moned has the same type and length as the currency fields
// in kFact, kComp, kCuen, kPaga and kInve, none of which refers to this description. tcambio
// starts at byte 26 and takes 4 bytes, whereas the rate kept in a document header takes 8.
constexpr Field kMone[] = {
  {"num_moned",  "<Moneda-numero>",         2,  2},
  {"descr",      "<Moneda-Descripcion>",    2, 20},
  {"simbolo",    "<Moneda-simbolo>",        2,  4},
  {"tcambio",    "<Kist-T.Cambio>",         8,  4},
  {"fUltCamb",   "<Kits-Fch-Ult-Cambio>",   3,  3},
  {"simbwin",    "<Kits-simbwin>",          1,  1},
  {"fmtwin",     "<Kits-fmtwin>",           1,  1},
  {"desliz",     "<Kist-desliz>",           8,  4},
  {"autodesliz", "<Kits-autodesliz>",       1,  1},
};

// A sales policy, 115 bytes. Start and end are each stored as a date followed by an hour and a
// minute byte: v_dfech, dHra and dMin at bytes 78, 81 and 82, then v_hfech, hHra and hMin at 83,
// 86 and 87. lin_prod and clas_clie are 6 bytes long, one more than Lin_prod in kInve and Clasific
// in kClie, so they cannot be compared with those over the full field length.
constexpr Field kPoli[] = {
  {"descr",      "<Poli-Descripcion>",      2, 20},
  {"st",         "<Poli-Status>",           1,  1},
  {"Clv_Ini",    "<Poli-Clave-Ini>",        2, 16},
  {"Clv_Fin",    "<Poli-Clave-Fin>",        2, 16},
  {"lin_prod",   "<Poli-Linea>",            2,  6},
  {"vol_min",    "<Poli-vol-min>",          9,  8},
  {"clie",       "<Poli-clie>",             2,  5},
  {"clas_clie",  "<Poli-ClasClie>",         2,  6},
  {"v_dfech",    "<Poli-v_dfech>",          3,  3},
  {"dHra",       "<Poli-HoraDesde>",        4,  1},
  {"dMin",       "<Poli-MinutoDesde>",      4,  1},
  {"v_hfech",    "<Poli-v_hfech>",          3,  3},
  {"hHra",       "<Poli-HoraHasta>",        4,  1},
  {"hMin",       "<Poli-MinutoHasta>",      4,  1},
  {"t_pol",      "<Poli-t_pol>",            1,  1},
  {"prc_mon",    "<Poli-prc_mon>",          1,  1},
  {"lista_prec", "<Poli-lista_prec>",       1,  1},
  {"val",        "<Poli-val>",              9,  8},
  {"LimUniVta",  "<Poli-LimUniVta>",        9,  8},
  {"NumUniVen",  "<Poli-LimUniVta>",        9,  8},
};

// The purchase and the sales accumulation tables have the same fields.
constexpr Field kAccumulated[] = {
  {"Fvta_com",   "<Acum-Vta-Comp>",         9,  8},
  {"Fdescto",    "<Acum-descto>",           9,  8},
  {"Fdes_fin",   "<Acum-DescFin>",          9,  8},
  {"Fimp",       "<Acum-Imp>",              9,  8},
  {"Fcomi",      "<Acum-Comi>",             9,  8},
  {"Rvta_com",   "<Acum-Vta-Comp>",         9,  8},
  {"Rdescto",    "<Acum-descto>",           9,  8},
  {"Rdes_fin",   "<Acum-DescFin>",          9,  8},
  {"Rimp",       "<Acum-Imp>",              9,  8},
  {"Rcomi",      "<Acum-Comi>",             9,  8},
  {"Dvta_com",   "<Acum-Vta-Comp>",         9,  8},
  {"Ddescto",    "<Acum-descto>",           9,  8},
  {"Ddes_fin",   "<Acum-DescFin>",          9,  8},
  {"Dimp",       "<Acum-Imp>",              9,  8},
  {"Dcomi",      "<Acum-Comi>",             9,  8},
  {"Pvta_com",   "<Acum-Vta-Comp>",         9,  8},
  {"Pdescto",    "<Acum-descto>",           9,  8},
  {"Pdes_fin",   "<Acum-DescFin>",          9,  8},
  {"Pimp",       "<Acum-Imp>",              9,  8},
  {"Pcomi",      "<Acum-Comi>",             9,  8},
  {"Cvta_com",   "<Acum-Vta-Comp>",         9,  8},
  {"Cdescto",    "<Acum-descto>",           9,  8},
  {"Cdes_fin",   "<Acum-DescFin>",          9,  8},
  {"Cimp",       "<Acum-Imp>",              9,  8},
  {"Ccomi",      "<Acum-Comi>",             9,  8},
  {"Per_Acum",   "<Acum-Periodo>",          3,  3},
};

// One layout serves all nine remark tables. Its 255 bytes do not describe the stored record, so
// the length in this row cannot be used to step through such a file; the dictionary gives 30 for
// that.
constexpr Field kRemark[] = {
  {"x_obser",    "<Observa>",               2, 255},
};

// Record 0 of most files: the last record number and the last automatic key.
constexpr Field kControl[] = {
  {"NUM_REGS",   "<NUM_REGS>",             35,  4},
  {"ULT_CLV",    "<ULT_CLV>",              36,  4},
};

// Record 0 of FACT: last document numbers, periods and dates per document kind.
constexpr Field kControlFact[] = {
  {"NUM_REGS",   "<NUM_REGS>",             35,  4},
  {"ULT_DOCF",   "<ULT_DOCF>",             36,  4},
  {"ULT_DOCR",   "<ULT_DOCR>",             36,  4},
  {"ULT_DOCC",   "<ULT_DOCC>",             36,  4},
  {"ULT_DOCD",   "<ULT_DOCD>",             36,  4},
  {"ULT_DOCP",   "<ULT_DOCP>",             36,  4},
  {"PDocF",      "<PDocF>",                 3,  3},
  {"PDocR",      "<PDocR>",                 3,  3},
  {"PDocC",      "<PDocC>",                 3,  3},
  {"PDocD",      "<PDocD>",                 3,  3},
  {"PDocP",      "<PDocP>",                 3,  3},
  {"UltFechF",   "<UltFechF>",              3,  3},
  {"UltFechR",   "<UltFechR>",              3,  3},
  {"UltFechC",   "<UltFechC>",              3,  3},
  {"UltFechD",   "<UltFechD>",              3,  3},
  {"UltFechP",   "<UltFechP>",              3,  3},
  {"Act",        "<Act>",                   1,  1},
  {"Rec",        "<Rec>",                   1,  1},
};

// Record 0 of COMP.
constexpr Field kControlComp[] = {
  {"NUM_REGS",   "<NUM_REGS>",             35,  4},
  {"ULT_DOCR",   "<ULT_DOCR>",             36,  4},
  {"ULT_DOCO",   "<ULT_DOCO>",             36,  4},
  {"ULT_DOCD",   "<ULT_DOCD>",             36,  4},
  {"ULT_DOCC",   "<ULT_DOCC>",             36,  4},
  {"UltFechF",   "<UltFechF>",              3,  3},
  {"UltFechR",   "<UltFechR>",              3,  3},
  {"UltFechC",   "<UltFechC>",              3,  3},
  {"UltFechD",   "<UltFechD>",              3,  3},
  {"Act",        "<Act>",                   1,  1},
  {"Rec",        "<Rec>",                   1,  1},
};

//                                   id     table    display name                              main index  data file
constexpr TableDescription kT21200{21200, "CLIE",  "Clientes",                                  0,        22, kClie};
// The main index number is a dictionary entry, not a position among the indexes of the table.
// Index 1 has to be one that orders data file 23, which the dictionary test verifies through
// ArchivoDe.
constexpr TableDescription kT21201{21201, "PROV",  "Proveedores",                               1,        23, kProv};
// Shares index 2 and data file 24 with the next row, because headers and lines of sales documents
// live in one file. The dictionary entry reaches both through the pair 21202.
constexpr TableDescription kT21203{21203, "FACT",  "Facturas",                                  2,        24, kFact};
constexpr TableDescription kT21204{21204, "PARF",  "Partidas de facturas",                      2,        24, kParf};
constexpr TableDescription kT21205{21205, "MINV",  "Movimientos al inventario",                 6,        28, kMinv};
// The same arrangement as for sales: this row and the next share index 7 and data file 29, and
// 21206 joins them.
constexpr TableDescription kT21207{21207, "COMP",  "Compras",                                   7,        29, kComp};
constexpr TableDescription kT21208{21208, "PARC",  "Partidas de compras",                       7,        29, kParc};
constexpr TableDescription kT21209{21209, "INVE",  "Inventarios",                               5,        27, kInve};
constexpr TableDescription kT21210{21210, "VEND",  "Vendedores",                                8,        30, kVend};
// Names entry 34, the same as the row below. The dictionary test expects exactly this value and
// makes an exception for 21211, so the two have to change together.
constexpr TableDescription kT21211{21211, "CONC",  "Conceptos de CxP",                          kNoIndex, 34, kConceptsCxp};
// kNoIndex is -1 and is encoded as the bytes FF FF; read back as a signed number it is negative,
// and the test then skips the index check.
constexpr TableDescription kT21212{21212, "CONC",  "Conceptos de CxC",                          kNoIndex, 34, kConceptsCxc};
constexpr TableDescription kT21213{21213, "CUEN",  "Cuentas x cobrar",                          3,        25, kCuen};
constexpr TableDescription kT21214{21214, "PAGA",  "Cuentas x pagar",                           4,        26, kPaga};
constexpr TableDescription kT21215{21215, "MULT",  "Multialmac\xE9n",                           9,        31, kMult};
// Up to MULT the data file is the main index plus 22, but the pattern ends there: SERI pairs 11
// with 32 and LTPD pairs 13 with 33. The number has to be looked up, not computed.
constexpr TableDescription kT21216{21216, "SERI",  "Cat\xE1logo de Numeros de Serie",           11,       32, kSeri};
constexpr TableDescription kT21217{21217, "LTPD",  "Cat\xE1logo de Lotes y Pedimentos",         13,       33, kLtpd};
constexpr TableDescription kT21218{21218, "CONM",  "Conceptos de Mov. al Inv.",                 kNoIndex, 36, kConm};
constexpr TableDescription kT21219{21219, "CLIN",  "Catalogo de Lineas",                        kNoIndex, 37, kClin};
constexpr TableDescription kT21220{21220, "KITS",  "Catalogo de Kits",                          kNoIndex, 38, kKits};
constexpr TableDescription kT21221{21221, "MONE",  "Catalogo de Monedas",                       kNoIndex, 39, kMone};
constexpr TableDescription kT21222{21222, "POLI",  "Politicas de Ventas",                       kNoIndex, 40, kPoli};
// Uses the array that AFACT uses, so any change to kAccumulated alters both files. The record is
// five groups of five 8-byte amounts plus a 3-byte period, 5 x 40 + 3 = 203 bytes. Rvta_com, the
// first of the second group, thus starts at byte 40 and Per_Acum at byte 200.
constexpr TableDescription kT21223{21223, "ACOMP", "Acumulado de compras",                      kNoIndex, 42, kAccumulated};
constexpr TableDescription kT21224{21224, "AFACT", "Acumulado de compras",                      kNoIndex, 41, kAccumulated};
// The nine remark tables differ in id and data file alone, and the two advance together: 21230
// goes with 43, 21234 with 47 and 21238 with 51. The ids also matter to the dictionary test, which
// treats every description from 21230 up as a remark, so a table of another kind should not be
// numbered there.
constexpr TableDescription kT21230{21230, "OBS",   "Observaciones",                             kNoIndex, 43, kRemark};
constexpr TableDescription kT21231{21231, "OBS",   "Observaciones",                             kNoIndex, 44, kRemark};
constexpr TableDescription kT21232{21232, "OBS",   "Observaciones",                             kNoIndex, 45, kRemark};
constexpr TableDescription kT21233{21233, "OBS",   "Observaciones",                             kNoIndex, 46, kRemark};
constexpr TableDescription kT21234{21234, "OBS",   "Observaciones",                             kNoIndex, 47, kRemark};
constexpr TableDescription kT21235{21235, "OBS",   "Observaciones",                             kNoIndex, 48, kRemark};
constexpr TableDescription kT21236{21236, "OBS",   "Observaciones",                             kNoIndex, 49, kRemark};
constexpr TableDescription kT21237{21237, "OBS",   "Observaciones",                             kNoIndex, 50, kRemark};
constexpr TableDescription kT21238{21238, "OBS",   "Observaciones",                             kNoIndex, 51, kRemark};

// A document file holds header and line records: its description is the pair.
constexpr std::uint16_t kFactParts[] = {21203, 21204};
// Header first, lines second, as in kFactParts. The test takes element 0 as the layout that fills
// the record; with the order reversed it would compare the 135 bytes of the lines with a record of
// 145 and fail.
constexpr std::uint16_t kCompParts[] = {21207, 21208};
// Encodes to six bytes, 02 00 D3 52 D4 52: the count and then the two ids, low byte first. It
// holds no fields of its own, so a reader has to load 21203 and 21204 to get them.
constexpr CompositeDescription kT21202{21202, kFactParts};
constexpr CompositeDescription kT21206{21206, kCompParts};

// The general control record, two 4-byte fields or 8 bytes. A control description has no name,
// index or data file of its own; the dictionary entry that uses it points here by id.
constexpr ControlDescription kT21225{21225, kControl};
// Five last numbers, five periods and five dates follow NUM_REGS, then two single bytes: 4 + 20 +
// 15 + 15 + 2 = 56, well inside the 189 bytes of a FACT record.
constexpr ControlDescription kT21226{21226, kControlFact};
// Shorter than the FACT one: four last numbers, four dates and no periods, 4 + 16 + 12 + 2 = 34
// bytes. The numbers and the dates use different sets of final letters, so a date cannot be paired
// with a number by its position in the group.
constexpr ControlDescription kT21227{21227, kControlComp};
// clang-format on

template <const auto& table>
constexpr plat::Resource Rc() {
  // The id comes from the table itself, so the number a resource is found by cannot differ from
  // the one in its description. The type of the table selects the matching Put overload, which is
  // how plain, composite and control descriptions share this one function. The bytes belong to a
  // kEncoded variable with static storage, so they last as long as the program and nobody frees
  // them.
  return {plat::kRcData, table.id, kEncoded<table>};
}

// A description is served only if it is listed here; one that is defined above but left out still
// compiles, and a lookup of its id then finds nothing. The list has 37 entries: 21200 to 21227
// without a gap, then 21230 to 21238, with 21228 and 21229 unused. Being constexpr, the array is
// ready before any code runs, so it does not depend on the initialization order of other files.
constexpr plat::Resource kResources[] = {
    Rc<kT21200>(), Rc<kT21201>(), Rc<kT21202>(), Rc<kT21203>(), Rc<kT21204>(), Rc<kT21205>(),
    Rc<kT21206>(), Rc<kT21207>(), Rc<kT21208>(), Rc<kT21209>(), Rc<kT21210>(), Rc<kT21211>(),
    Rc<kT21212>(), Rc<kT21213>(), Rc<kT21214>(), Rc<kT21215>(), Rc<kT21216>(), Rc<kT21217>(),
    Rc<kT21218>(), Rc<kT21219>(), Rc<kT21220>(), Rc<kT21221>(), Rc<kT21222>(), Rc<kT21223>(),
    Rc<kT21224>(), Rc<kT21225>(), Rc<kT21226>(), Rc<kT21227>(), Rc<kT21230>(), Rc<kT21231>(),
    Rc<kT21232>(), Rc<kT21233>(), Rc<kT21234>(), Rc<kT21235>(), Rc<kT21236>(), Rc<kT21237>(),
    Rc<kT21238>(),
};

}  // namespace

// Hands out a view of the static array, so the caller owns nothing and may keep the span.
// ProgramResources copies the entries into its own list the first time it is called.
std::span<const plat::Resource> TableDescriptionResources() { return kResources; }

}  // namespace gexres
