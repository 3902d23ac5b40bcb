#include "CMDDrive/CommandWords.h"

#include "strhelp.h"

namespace {

// "clear" is compared after "circuit"; no word equals another, so the order
// changes no result.
const CCommandWord kMainWords[] = {
    {L"create", 0}, {L"define", 1}, {L"forget", 2}, {L"delete", 3},
    {L"select", 4}, {L"unselect", 5}, {L"setdraw", 6}, {L"enable", 7},
    {L"disable", 8}, {L"set", 9}, {L"remove", 10}, {L"rule", 11},
    {L"move", 12}, {L"tax", 13}, {L"undo", 14}, {L"route", 15},
    {L"rte_output", 16}, {L"ses_output", 17}, {L"rtw_output", 18},
    {L"rbw_output", 19}, {L"dsn_output", 20}, {L"note_output", 21},
    {L"bga_output", 22}, {L"sprj_output", 23}, {L"netlist_output", 24},
    {L"report", 25}, {L"route_report_output", 26},
    {L"savecmd", 27}, {L"savedid", 27}, {L"sdid", 27},
    {L"saveflw", 28}, {L"openfile", 29}, {L"of", 29}, {L"nto_output", 30},
    {L"edit", 31}, {L"add", 32}, {L"add_wire", 33}, {L"addwire", 33},
    {L"add_boundary_pt", 34}, {L"add_wire_pt", 34}, {L"auto_create_pair", 35},
    {L"auto_set_cell", 36}, {L"check", 37}, {L"check_clear", 38},
    {L"check_route", 39}, {L"cri", 41}, {L"critic", 41}, {L"fanout", 42},
    {L"finish", 43}, {L"finish_did", 44}, {L"flip", 45}, {L"guide_path", 46},
    {L"guide2wire", 47}, {L"ignore", 48}, {L"init_route_report", 49},
    {L"merge_wire", 50}, {L"mode", 51}, {L"move_segment", 52},
    {L"move_boundary", 52}, {L"move_wire_with_push", 53}, {L"pcb_unit", 54},
    {L"post_process", 55}, {L"post_processing", 55},
    {L"post_process_in_box", 56}, {L"protect", 57}, {L"fix", 57},
    {L"unprotect", 58}, {L"unfix", 58}, {L"quit", 59}, {L"resolution", 60},
    {L"rotate", 61}, {L"rotation", 61}, {L"route_by_path", 62},
    {L"wire2topo", 63}, {L"route_wire_path", 63}, {L"show", 64},
    {L"spread", 65}, {L"spread_evenly", 65}, {L"swap_cross_net", 66},
    {L"swap_group_guide", 67}, {L"swap_bundle_guide", 67},
    {L"template_route", 68}, {L"tune", 69}, {L"undo_spread", 70},
    {L"undo_spread_evenly", 70}, {L"zoom", 71}, {L"enable_swap_in_mroute", 72},
    {L"breakouts", 73}, {L"breakout", 73}, {L"hide", 74}, {L"unhide", 75},
    {L"circuit", 76}, {L"clear", 40}, {L"route_power", 77},
};

const CCommandWord kSecondWords[] = {
    {L"draw_test_line", 0}, {L"view_info", 1}, {L"viewinfo", 1},
    {L"resetnet", 2}, {L"cricmd", 3}, {L"setcri", 4}, {L"setcritic", 4},
    {L"step", 6}, {L"set_route_edge", 7}, {L"edge", 7}, {L"push", 8},
    {L"mapping", 9}, {L"reset", 10}, {L"connect", 11}, {L"disconnect", 12},
    {L"pid", 13}, {L"bundlenotequal", 14}, {L"share", 15},
    {L"remove_viapadstack", 16}, {L"reverse_die_wire", 17},
    {L"route_prepare", 18}, {L"route_select_nets", 19}, {L"switch_route", 20},
    {L"t_connection", 21}, {L"t_connect", 21}, {L"use_via", 22},
    {L"start_auto_mapping", 23}, {L"stop_auto_mapping", 24}, {L"upload", 25},
    {L"auto_mapping", 26}, {L"rconnect", 27}, {L"rdisconnect", 28},
    {L"rpid", 29}, {L"rshare", 30}, {L"step_cmd", 31}, {L"swap", 32},
    {L"clear_conflicts", 33}, {L"close_group_wire", 34},
    {L"close_bundle_wire", 34}, {L"cut_rbwire", 35}, {L"cut_wire", 35},
    {L"delete_corner_node_of_rect_pin", 36}, {L"delete_group_target_net", 37},
    {L"delete_bundle_target_net", 37}, {L"do_not_remove_viapadstack", 38},
    {L"island", 39}, {L"not_delete_corner_node_of_rect_pin", 40},
    {L"open_pkg_file", 41}, {L"pair_after", 42}, {L"pair_a", 42},
    {L"pair_before", 43}, {L"pair_b", 43}, {L"pinclassfanout", 44},
    {L"pingroupfanout", 44}, {L"move_via", 45}, {L"abort_cmd", 46},
    {L"tune_report_output", 47}, {L"tuneinfo_report_output", 47},
    {L"tune_info_report_output", 47}, {L"view_cri_time", 48},
    {L"return_info", 49},
};

const CCommandWord kTestWords[] = {
    {L"pass_draw", 0}, {L"setlength", 1}, {L"sort", 2},
    {L"template_route_test", 3}, {L"cri_in_box", 6},
    {L"cri_in_box_by_shape", 7}, {L"rbwire2", 8}, {L"rb2", 8},
    {L"conflict", 9}, {L"cfl", 9}, {L"semi_route", 10},
    {L"semi_route_select_net", 11}, {L"midd_semi_route_select_net", 12},
    {L"delete_wire", 13}, {L"delete_old_wire", 14}, {L"tb_extend", 15},
    {L"tbe", 15}, {L"tb_fanout", 16}, {L"tbf", 16}, {L"tb_fanout_90", 17},
    {L"tbf90", 17}, {L"test_merge", 18}, {L"test_sort", 19},
    {L"assign_pinclass", 20}, {L"assign_pingroup", 20}, {L"grid", 21},
    {L"assign_pinclass_bundle", 22}, {L"assign_pinclass_group", 22},
    {L"assign_pingroup_bundle", 22}, {L"assign_pingroup_group", 22},
    {L"equal_nets", 23}, {L"cross", 24}, {L"init_ptbl", 25},
    {L"setpairlength", 26}, {L"setnetpairlength", 27},
    {L"escape_from_pin_template_route", 28}, {L"setnetlength", 29},
    {L"test", 30}, {L"cri_push", 31}, {L"fortest", 32},
};

template <size_t N>
int Lookup(const CCommandWord (&table)[N], const std::wstring& word, int notFound)
{
    const std::wstring lowered = CStrTools::Capitals2Lowercase(word);
    for (const CCommandWord& entry : table) {
        if (lowered == entry.pWord)
            return entry.nCode;
    }
    return notFound;
}

} // namespace

int CommandCodeOfWord(std::wstring word)
{
    return Lookup(kMainWords, word, kNoMainCommand);
}

int CommandCodeOfWord2(std::wstring word)
{
    return Lookup(kSecondWords, word, kNoSecondCommand);
}

int TestCommandCodeOfWord(std::wstring word)
{
    return Lookup(kTestWords, word, kNoTestCommand);
}

const CCommandWord* MainCommandWords(int& count)
{
    count = int(sizeof(kMainWords) / sizeof(kMainWords[0]));
    return kMainWords;
}

const CCommandWord* SecondCommandWords(int& count)
{
    count = int(sizeof(kSecondWords) / sizeof(kSecondWords[0]));
    return kSecondWords;
}

const CCommandWord* TestCommandWords(int& count)
{
    count = int(sizeof(kTestWords) / sizeof(kTestWords[0]));
    return kTestWords;
}
