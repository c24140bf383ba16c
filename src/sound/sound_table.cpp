/*
 * Keeps the built-in sound list as a constant array and turns it into live SoundSlot objects.
 * Compile-time checks pin the row count, the ascending order and the id range; the binary search
 * and the direct indexing by id rely on these and do not check again at run time. sound_table_fill
 * gives each row its own heap slot in a pointer array supplied by the caller, and sound_table_free
 * releases them, so the order is fill, use, free, and only then fill again. Lookups by id read the
 * constant rows, so a change made to a live slot does not show there.
 */
#include "sound/sound_table.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace {

// Value for the fourth column, the last one every row must state. The five columns after it have
// defaults in SoundTableRow, so a row that stops at W or O gets plain play, 2000 ms fades, a
// cross-fade point of 0.995 and restart frame 0.
constexpr int32_t W = SOUND_FILE_WAV;
constexpr int32_t O = SOUND_FILE_OGG;

// clang-format off
constexpr SoundTableRow kRows[] = {
    // Menu clicks: 0 is the menus' default click, 1 the in-game HUD's.
    {0, "sfx/Menu/glag.sfx", 0.6, W},
    {1, "sfx/Menu/click.sfx", 1.0, W},

    // Lake ambience: the start shot, dog, crows, wind loops, loon, a cup's bass loop.
    {20, "sfx/Ambient/laukaus.sfx", 1.0, W},
    {21, "sfx/Ambient/koira2.sfx", 0.7, W},
    {22, "sfx/Ambient/raakku.sfx", 1.0, W},
    {23, "sfx/Ambient/Tuuli.sfo", 1.0, O, SOUND_PLAY_CROSSFADE, 3000, 100, 0.916, 132000},
    {24, "sfx/Ambient/Tuuli2.sfo", 0.6, O, SOUND_PLAY_CROSSFADE, 1100, 100, 0.85, 0},
    // The weighing loop at the start area.
    {25, "sfx/Human/ambient/Punnitus.sfo", 1.0, O, SOUND_PLAY_CROSSFADE, 3000, 1000, 0.916, 0},
    {26, "sfx/Ambient/raakku2.sfx", 1.0, W},
    {27, "sfx/Ambient/kuikka.sfo", 1.0, O},
    // Play type 1 is kept as stored; it loops like play type 0.
    {28, "sfx/Ambient/bassloop.sfo", 0.9, O, 1, 0, 0, 0.0, 0},

    // Drilling (50 loops), lifting the auger, the end of drilling.
    {50, "sfx/Effects/KairausPlain.sfo", 0.8, O, SOUND_PLAY_CROSSFADE, 3000, 1000, 0.816, 308700},
    {51, "sfx/Effects/NostoPlain.sfx", 0.7, W},
    {52, "sfx/Effects/Pohja.sfx", 0.8, W},
    // The lure going into the water.
    {54, "sfx/Effects/vetrki_veteen_01.sfx", 0.8, W},
    {55, "sfx/Effects/vetrki_veteen_02.sfx", 0.8, W},
    {56, "sfx/Effects/vetrki_veteen_03.sfx", 0.8, W},
    {57, "sfx/Effects/vetrki_veteen_04.sfx", 0.8, W},
    {58, "sfx/Effects/vetrki_veteen_05.sfx", 0.8, W},
    {59, "sfx/Effects/vetrki_veteen_06.sfx", 0.8, W},
    // Footsteps.
    {70, "sfx/Effects/kuiva_askel1.sfx", 0.6, W},
    {71, "sfx/Effects/kuiva_askel2.sfx", 0.6, W},
    {72, "sfx/Effects/kuiva_askel3.sfx", 0.6, W},
    {73, "sfx/Effects/kuiva_askel4.sfx", 0.6, W},

    // Music: 90, 93 and 94 are the menu tracks, 91 the results, 92 network loading.
    {90, "sfx/Music/VTMenu.mus", 1.0, O, SOUND_PLAY_CROSSFADE, 5000, 50, 0.96462072, 0},
    {91, "sfx/Music/VTResults.mus", 1.0, O},
    {92, "sfx/Music/VTLoad.mus", 1.0, O},
    {93, "sfx/Music/VTMenu2.mus", 1.0, O},
    {94, "sfx/Music/VTMenu3.mus", 1.0, O},

    // People's small noises; 120 is a remark.
    {100, "sfx/Human/ambient/aivastus_01.sfo", 0.8, O},
    {101, "sfx/Human/ambient/aivastus_02.sfo", 0.8, O},
    {102, "sfx/Human/ambient/haukotus_01.sfo", 0.8, O},
    {103, "sfx/Human/ambient/hengays_02.sfo", 0.8, O},
    {104, "sfx/Human/ambient/hengays_03.sfo", 0.8, O},
    {105, "sfx/Human/ambient/niistaa_01.sfo", 0.8, O},
    {106, "sfx/Human/ambient/niistaa_02.sfo", 0.8, O},
    {107, "sfx/Human/ambient/royhtaisy_01.sfo", 0.8, O},
    {108, "sfx/Human/ambient/royhtaisy_02.sfo", 0.8, O},
    {109, "sfx/Human/ambient/royhtaisy_03.sfo", 0.8, O},
    {110, "sfx/Human/ambient/sylkaisy_01.sfo", 0.8, O},
    {111, "sfx/Human/ambient/sylkaisy_02.sfo", 0.8, O},
    {112, "sfx/Human/ambient/sylkaisy_03.sfo", 0.8, O},
    {113, "sfx/Human/ambient/vetoketju_01.sfo", 0.5, O},
    {114, "sfx/Human/ambient/yskahdys_01.sfo", 0.8, O},
    {115, "sfx/Human/ambient/yskahdys_02.sfo", 0.8, O},
    {116, "sfx/Human/ambient/kadet_01.sfo", 0.8, O},
    {117, "sfx/Human/ambient/rukkas_01.sfo", 0.8, O},
    {118, "sfx/Human/ambient/tarra_01.sfo", 0.5, O},
    {119, "sfx/Human/ambient/tarra_02.sfo", 0.5, O},
    {120, "sfx/Human/ambient/siika.sfo", 0.8, O},

    // Speech set 1.
    {130, "sfx/Human/talk/ss1/aija_tilittaa_01.sfo", 0.8, O},
    {131, "sfx/Human/talk/ss1/aija_tilittaa_02.sfo", 0.8, O},
    {132, "sfx/Human/talk/ss1/aurinko.sfo", 0.8, O},
    {133, "sfx/Human/talk/ss1/hernekeittoa.sfo", 0.8, O},
    {134, "sfx/Human/talk/ss1/kalojen_saikyttelija.sfo", 0.8, O},
    {135, "sfx/Human/talk/ss1/Huumonen_tietaa_paikat.sfo", 0.8, O},
    {136, "sfx/Human/talk/ss1/kavele_hiljempaa.sfo", 0.8, O},
    {137, "sfx/Human/talk/ss1/kello_on_paljon.sfo", 0.8, O},
    {138, "sfx/Human/talk/ss1/kyllahan_tuota_on.sfo", 0.8, O},
    {139, "sfx/Human/talk/ss1/mikapa_tasa_istuskellessa.sfo", 0.8, O},
    {140, "sfx/Human/talk/ss1/mukavaa_aikaa.sfo", 0.8, O},
    {141, "sfx/Human/talk/ss1/nalka_jai.sfo", 1.0, O},
    {142, "sfx/Human/talk/ss1/fish/Hauki_tuli_01.sfo", 0.8, O},
    {143, "sfx/Human/talk/ss1/fish/Kala_tuli_01.sfo", 0.8, O},
    {144, "sfx/Human/talk/ss1/fish/Kala_tuli_02.sfo", 0.8, O},
    {145, "sfx/Human/talk/ss1/fish/Kala_tuli_03.sfo", 0.8, O},
    {146, "sfx/Human/talk/ss1/fish/Kiiski_tuli_01.sfo", 0.75, O},
    {147, "sfx/Human/talk/ss1/jooh.sfo", 0.8, O},
    {148, "sfx/Human/talk/ss1/Huumonen_metassa.sfo", 0.8, O},
    {149, "sfx/Human/talk/ss1/mina_se_vaan_vetrin.sfo", 0.8, O},
    {150, "sfx/Human/talk/ss1/minun_kaloja.sfo", 0.8, O},
    {151, "sfx/Human/talk/ss1/omat_apajas.sfo", 0.8, O},
    {152, "sfx/Human/talk/ss1/papparainen.sfo", 0.8, O},
    {153, "sfx/Human/talk/ss1/potunkeitto.sfo", 0.8, O},

    // Speech set 2.
    {160, "sfx/Human/talk/ss2/aurinko_sais_paistaa.sfo", 0.8, O},
    {161, "sfx/Human/talk/ss2/eikohan_taa_ollu_tassa.sfo", 0.8, O},
    {162, "sfx/Human/talk/ss2/ei_toukat_ela.sfo", 0.8, O},
    {163, "sfx/Human/talk/ss2/ettis_omat_paikkansa.sfo", 0.8, O},
    {164, "sfx/Human/talk/ss2/iltasuunitelmia.sfo", 0.8, O},
    {165, "sfx/Human/talk/ss2/jainen_munkki_01.sfo", 0.8, O},
    {166, "sfx/Human/talk/ss2/jainen_munkki_02.sfo", 0.8, O},
    {167, "sfx/Human/talk/ss2/joko_lahdetaan_meneen.sfo", 0.8, O},
    {168, "sfx/Human/talk/ss2/joulu_02.sfo", 0.8, O},
    {169, "sfx/Human/talk/ss2/kantaakohan_taa_jaa.sfo", 0.8, O},
    {170, "sfx/Human/talk/ss2/kesan_kalastus_saa.sfo", 0.8, O},
    {171, "sfx/Human/talk/ss2/nummelan_lempu_ja_ossu.sfo", 0.8, O},
    {172, "sfx/Human/talk/ss2/Rupu_tuu_tannepain.sfo", 0.8, O},
    {173, "sfx/Human/talk/ss2/kohta_sataa_lunta.sfo", 0.8, O},
    {174, "sfx/Human/talk/ss2/kylille.sfo", 0.8, O},
    {175, "sfx/Human/talk/ss2/nokun_ossu_sano.sfo", 0.8, O},
    {176, "sfx/Human/talk/ss2/paikanvaihto.sfo", 0.8, O},
    {177, "sfx/Human/talk/ss2/pitaiskohan_sita_lahtee_meneen.sfo", 0.8, O},
    {178, "sfx/Human/talk/ss2/rantaa_sataa.sfo", 0.8, O},
    {179, "sfx/Human/talk/ss2/taalla_mitaa_heikkoja_jaita_ole.sfo", 0.8, O},
    {180, "sfx/Human/talk/ss2/taidan_ottaa_kahvia.sfo", 0.8, O},
    {181, "sfx/Human/talk/ss2/taitaa_olla_heikkoa.sfo", 0.8, O},
    {182, "sfx/Human/talk/ss2/tuijottaa.sfo", 0.8, O},
    {183, "sfx/Human/talk/ss2/tulitullalei.sfo", 0.8, O},
    {184, "sfx/Human/talk/ss2/vakee_lappaa.sfo", 0.8, O},
    {185, "sfx/Human/talk/ss2/voittokulkua.sfo", 0.8, O},
    {186, "sfx/Human/talk/ss2/fish/ahven_on.sfo", 0.8, O},
    {187, "sfx/Human/talk/ss2/fish/hauki_tuli.sfo", 0.8, O},
    {188, "sfx/Human/talk/ss2/fish/iso_ahven.sfo", 0.8, O},
    {189, "sfx/Human/talk/ss2/fish/kala_karkuun.sfo", 0.8, O},
    {190, "sfx/Human/talk/ss2/fish/kala_tuli_01.sfo", 0.8, O},
    {191, "sfx/Human/talk/ss2/fish/kala_tuli_02.sfo", 0.8, O},
    {192, "sfx/Human/talk/ss2/fish/kala_tuli_03.sfo", 0.8, O},
    {193, "sfx/Human/talk/ss2/fish/oho_lahti_viemaan.sfo", 0.8, O},
    {194, "sfx/Human/talk/ss2/fish/taa_mikaan_hauki_oo.sfo", 0.8, O},

    // Speech set 3.
    {210, "sfx/Human/talk/ss3/haluukko_hernekeittoo.sfo", 0.8, O},
    {211, "sfx/Human/talk/ss3/jainen_munkki.sfo", 0.8, O},
    {212, "sfx/Human/talk/ss3/juuuu_kato.sfo", 0.8, O},
    {213, "sfx/Human/talk/ss3/mie_en_saa_yhtaan.sfo", 0.8, O},
    {214, "sfx/Human/talk/ss3/mita.sfo", 0.8, O},
    {215, "sfx/Human/talk/ss3/miten_siella.sfo", 0.8, O},
    {216, "sfx/Human/talk/ss3/moro.sfo", 0.8, O},
    {217, "sfx/Human/talk/ss3/tuppu.sfo", 0.8, O},
    {218, "sfx/Human/talk/ss3/pakkanen_puree.sfo", 0.8, O},
    {219, "sfx/Human/talk/ss3/pysy_loitompana.sfo", 0.8, O},
    {220, "sfx/Human/talk/ss3/tidititiitii.sfo", 0.8, O},
    {221, "sfx/Human/talk/ss3/Nupi_kuis_tyo.sfo", 0.8, O},
    {222, "sfx/Human/talk/ss3/tuleeko_kalaa.sfo", 0.8, O},
    {223, "sfx/Human/talk/ss3/tuu_tanne_vaan.sfo", 0.8, O},
    {224, "sfx/Human/talk/ss3/ukko_seuraa.sfo", 0.8, O},
    {225, "sfx/Human/talk/ss3/ylimaaraista_syotavaa.sfo", 0.8, O},
    {226, "sfx/Human/talk/ss3/Yska.sfo", 0.8, O},
    {227, "sfx/Human/talk/ss3/fish/kala_tuli_01.sfo", 0.8, O},
    {228, "sfx/Human/talk/ss3/fish/kala_tuli_02.sfo", 0.8, O},
    {229, "sfx/Human/talk/ss3/fish/kala_tuli_03.sfo", 0.8, O},
    {230, "sfx/Human/talk/ss3/fish/kala_tuli_04.sfo", 0.8, O},
    {231, "sfx/Human/talk/ss3/fish/kala_tuli_05.sfo", 0.8, O},
    {232, "sfx/Human/talk/ss3/fish/kala_tuli_06.sfo", 0.8, O},
    {233, "sfx/Human/talk/ss3/fish/Nykii_01.sfo", 0.8, O},
    {234, "sfx/Human/talk/ss3/fish/Nykii_02.sfo", 0.8, O},
    {235, "sfx/Human/talk/ss3/fish/Nykii_03.sfo", 0.8, O},
    {236, "sfx/Human/talk/ss3/fish/oho.sfo", 0.8, O},

    // Speech set 4.
    {250, "sfx/Human/talk/ss4/eilen_tuli_hauki.sfo", 0.8, O},
    {251, "sfx/Human/talk/ss4/ei_oo_toukkia.sfo", 0.8, O},
    {252, "sfx/Human/talk/ss4/fillarilla.sfo", 0.8, O},
    {253, "sfx/Human/talk/ss4/elsu_jailla.sfo", 0.8, O},
    {254, "sfx/Human/talk/ss4/mita.sfo", 0.8, O},
    {255, "sfx/Human/talk/ss4/paasiaisena_vetrilla.sfo", 0.8, O},
    {256, "sfx/Human/talk/ss4/pakko_lahtea.sfo", 0.8, O},
    {257, "sfx/Human/talk/ss4/paras_paikka.sfo", 0.8, O},
    {258, "sfx/Human/talk/ss4/pitkasta_aikaa.sfo", 0.8, O},
    {259, "sfx/Human/talk/ss4/Varokki.sfo", 0.8, O},
    {260, "sfx/Human/talk/ss4/fish/irtosi_01.sfo", 0.8, O},
    {261, "sfx/Human/talk/ss4/fish/kala_tuli_01.sfo", 0.8, O},
    {262, "sfx/Human/talk/ss4/fish/kala_tuli_02.sfo", 0.8, O},
    {263, "sfx/Human/talk/ss4/fish/kala_tuli_03.sfo", 0.8, O},
    {264, "sfx/Human/talk/ss4/fish/kala_tuli_04.sfo", 0.8, O},
    {265, "sfx/Human/talk/ss4/fish/kala_tuli_05.sfo", 0.8, O},
    {266, "sfx/Human/talk/ss4/fish/kala_tuli_06.sfo", 0.8, O},
    {267, "sfx/Human/talk/ss4/fish/kala_tuli_07.sfo", 0.8, O},
    {268, "sfx/Human/talk/ss4/fish/Nykii_01.sfo", 0.8, O},
    {269, "sfx/Human/talk/ss4/fish/Nykii_02.sfo", 0.8, O},

    // Speech set 5.
    {280, "sfx/Human/talk/ss5/elo.sfo", 0.8, O},
    {281, "sfx/Human/talk/ss5/hologrammilla.sfo", 0.8, O},
    {282, "sfx/Human/talk/ss5/mutkainen.sfo", 0.8, O},
    {283, "sfx/Human/talk/ss5/keltanen.sfo", 0.8, O},
    {284, "sfx/Human/talk/ss5/kuparilla.sfo", 0.8, O},
    {285, "sfx/Human/talk/ss5/Matoruuti.sfo", 0.8, O},
    {286, "sfx/Human/talk/ss5/messut.sfo", 0.8, O},
    {287, "sfx/Human/talk/ss5/Morrilla.sfo", 0.8, O},
    {288, "sfx/Human/talk/ss5/morrilla_pienia.sfo", 0.8, O},
    {289, "sfx/Human/talk/ss5/Oh_nyvi.sfo", 0.8, O},
    {290, "sfx/Human/talk/ss5/pista.sfo", 0.8, O},
    {291, "sfx/Human/talk/ss5/tasurilla.sfo", 0.8, O},
    {292, "sfx/Human/talk/ss5/toukkia.sfo", 0.8, O},
    {293, "sfx/Human/talk/ss5/tulee_hyvin.sfo", 0.8, O},
    {294, "sfx/Human/talk/ss5/viherialla.sfo", 0.8, O},
    {295, "sfx/Human/talk/ss5/fish/kala_01.sfo", 0.8, O},
    {296, "sfx/Human/talk/ss5/fish/kala_02.sfo", 0.8, O},
    {297, "sfx/Human/talk/ss5/fish/kala_03.sfo", 0.8, O},
    {298, "sfx/Human/talk/ss5/fish/kala_04.sfo", 0.8, O},
    {299, "sfx/Human/talk/ss5/fish/kala_05.sfo", 0.8, O},
    {300, "sfx/Human/talk/ss5/fish/kala_06.sfo", 0.8, O},
    {301, "sfx/Human/talk/ss5/fish/kala_07.sfo", 0.8, O},
    {302, "sfx/Human/talk/ss5/fish/kala_08.sfo", 0.8, O},
    {303, "sfx/Human/talk/ss5/fish/kala_09.sfo", 0.8, O},
    {304, "sfx/Human/talk/ss5/fish/kala_10.sfo", 0.8, O},
    {305, "sfx/Human/talk/ss5/fish/kala_11.sfo", 0.8, O},
    {306, "sfx/Human/talk/ss5/fish/kala_vei_01.sfo", 0.8, O},
    {307, "sfx/Human/talk/ss5/fish/kala_vei_02.sfo", 0.8, O},
    {308, "sfx/Human/talk/ss5/fish/kiinni_01.sfo", 0.8, O},

    // Speech set 6.
    {320, "sfx/Human/talk/ss6/180_ahventa.sfo", 0.85, O},
    {321, "sfx/Human/talk/ss6/elakelaiset.sfo", 1.0, O},
    {322, "sfx/Human/talk/ss6/hauki.sfo", 1.0, O},
    {323, "sfx/Human/talk/ss6/haukotus.sfo", 1.0, O},
    {324, "sfx/Human/talk/ss6/itatuuli.sfo", 1.0, O},
    {325, "sfx/Human/talk/ss6/kahviavaillevalmis.sfo", 0.8, O},
    {326, "sfx/Human/talk/ss6/kalamiehen_pitaa.sfo", 1.0, O},
    {327, "sfx/Human/talk/ss6/kantriukko.sfo", 1.0, O},
    {328, "sfx/Human/talk/ss6/kasi_kay.sfo", 0.9, O},
    {329, "sfx/Human/talk/ss6/kiisket_syo.sfo", 0.8, O},
    {330, "sfx/Human/talk/ss6/koiranilma.sfo", 0.8, O},
    {331, "sfx/Human/talk/ss6/mane_siita_kauas.sfo", 1.0, O},
    {332, "sfx/Human/talk/ss6/muovikassista_katkes.sfo", 1.0, O},
    {333, "sfx/Human/talk/ss6/muovipussi.sfo", 1.0, O},
    {334, "sfx/Human/talk/ss6/naapurinkoira.sfo", 1.0, O},
    {335, "sfx/Human/talk/ss6/nyt_ois_iso.sfo", 1.0, O},
    {336, "sfx/Human/talk/ss6/ny_nykkii.sfo", 1.0, O},
    {337, "sfx/Human/talk/ss6/ny_on_iso.sfo", 1.0, O},
    {338, "sfx/Human/talk/ss6/paavia_jaalla.sfo", 1.0, O},
    {339, "sfx/Human/talk/ss6/pieru.sfo", 1.0, O},
    {340, "sfx/Human/talk/ss6/pimee_tulee.sfo", 1.0, O},
    {341, "sfx/Human/talk/ss6/putous.sfo", 1.0, O},
    {342, "sfx/Human/talk/ss6/rillin_kautta_kotiin.sfo", 1.0, O},
    {343, "sfx/Human/talk/ss6/royh.sfo", 1.0, O},
    {344, "sfx/Human/talk/ss6/samasta_reiasta.sfo", 1.0, O},
    {345, "sfx/Human/talk/ss6/seleka_kippee.sfo", 1.0, O},
    {346, "sfx/Human/talk/ss6/siima_katkes.sfo", 1.0, O},
    {347, "sfx/Human/talk/ss6/sinne_meni_vetrit.sfo", 1.0, O},
    {348, "sfx/Human/talk/ss6/syva_ku_kaivo.sfo", 0.8, O},
    {349, "sfx/Human/talk/ss6/talla_saalla.sfo", 1.0, O},
    {350, "sfx/Human/talk/ss6/toukan_vaihtoa.sfo", 0.9, O},
    {351, "sfx/Human/talk/ss6/tuu_kahtoon.sfo", 1.0, O},
    {352, "sfx/Human/talk/ss6/vei_koko_toukan.sfo", 1.0, O},
    {353, "sfx/Human/talk/ss6/yskintaa.sfo", 1.0, O},
};
// clang-format on

static_assert(std::size(kRows) == SOUND_TABLE_USED_IDS);

// Evaluated by the compiler through the assertion below, so it costs nothing at run time, and a
// misplaced row stops the build instead of making the binary search miss ids.
constexpr bool rows_ascend() {
    // Starts at 1 because each step looks back one row: i = 2 compares ids 1 and 20. Gaps are
    // fine, but equal ids fail as well as falling ones; with a duplicate, sound_table_fill would
    // overwrite the first slot's pointer and leak that slot.
    for (size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i - 1].id >= kRows[i].id) return false;
    // Once the order holds, testing the two ends covers all rows between them. The ends are now 0
    // and 353. An id of 1000 would fail here; as an index in sound_table_fill it would write one
    // past the end of the pointer array.
    return kRows[0].id >= 0 && kRows[std::size(kRows) - 1].id < SOUND_SLOT_COUNT;
}
// To add a sound, put its row at its sorted place and raise SOUND_TABLE_USED_IDS by one, or the
// size assertion above fails.
static_assert(rows_ascend(), "sound table rows must ascend by id inside 0..999");

} // namespace

// Overwrites all eight fields, so a slot that was set before keeps nothing of its earlier volume,
// fades or restart point.
void SoundSlot::setDefaults(const char* name, int32_t kind) {
    // Assigning a null pointer to a std::string is undefined, so a null name becomes an empty one.
    fileName = name ? name : "";
    // This value and the play type, fades, cross-fade point and restart frame below repeat the
    // member initializers of SoundSlot; all but the volume are also the column defaults of
    // SoundTableRow. Change them together, or a slot set here will play differently from a table
    // row that leaves the same columns out.
    volume = 1.0;
    fileKind = kind;
    playType = SOUND_PLAY_PLAIN;
    fadeOutMs = 2000;
    fadeInMs = 2000;
    // A share of the track's length, not a time: for a track of 200 seconds, 0.995 is the point at
    // 199 seconds.
    crossFadeAt = 0.995;
    restartFrame = 0;
}

// Stores every argument as given, with no clamping or range check. The parameters do not follow
// the column order of SoundTableRow: restart comes straight after kind here but is the last column
// there. Five int32_t parameters stand side by side, so two swapped arguments compile without an
// error.
void SoundSlot::set(const char* name, double vol, int32_t kind, int32_t restart, int32_t type,
                    int32_t fadeOut, int32_t fadeIn, double crossFadeStart) {
    // The text is copied into the slot, so the caller's buffer need not outlive the call; null is
    // stored as an empty name, as in setDefaults.
    fileName = name ? name : "";
    volume = vol;
    fileKind = kind;
    // Counted in sample frames, unlike the fades, which are in milliseconds. The 308700 of row 50
    // would be 7 seconds at 44100 frames per second.
    restartFrame = restart;
    playType = type;
    fadeOutMs = fadeOut;
    fadeInMs = fadeIn;
    crossFadeAt = crossFadeStart;
}

// The span only views the static array: nothing is copied or allocated, it stays valid for the
// whole run, and its length comes from the array itself.
std::span<const SoundTableRow> sound_table_rows() {
    return kRows;
}

// Finds a row in at most eight comparisons for the 219 rows. The pointer leads into the constant
// array, so the caller must not free it and may keep it. Any int is accepted, including negative
// ids and ids beyond the slot range.
const SoundTableRow* sound_table_row(int id) {
    // The rows ascend by id: binary search.
    const SoundTableRow* row =
        std::lower_bound(std::begin(kRows), std::end(kRows), id,
                         [](const SoundTableRow& r, int wanted) { return r.id < wanted; });
    // The search stops at the first row whose id is not below the wanted one, which need not be a
    // match: 53 lands on row 54 and -1 on row 0, and both give null. For 354 or more it returns
    // the end, which must be tested first because it cannot be dereferenced.
    return row != std::end(kRows) && row->id == id ? row : nullptr;
}

// The caller owns the pointer array and, after this call, the slots in it; sound_table_free gives
// them back. Calling this twice without freeing between would lose the first set of slots, since
// the old pointers are overwritten and not deleted.
void sound_table_fill(SoundSlot* slots[SOUND_SLOT_COUNT]) {
    // All pointers are cleared before any slot is made, because most ids have no row: 2 to 19, for
    // example, stay null. Without this step they would hold whatever was in the array, and
    // sound_table_free would delete it.
    for (int i = 0; i < SOUND_SLOT_COUNT; ++i)
        slots[i] = nullptr;
    for (const SoundTableRow& r : kRows) {
        // Each slot is a separate heap object with its own copy of the row's values, so changing
        // it leaves the constant table as it was. The nothrow form returns null when there is no
        // memory for the record, which the next line depends on.
        SoundSlot* slot = new (std::nothrow) SoundSlot;
        // One failed slot does not end the fill: its pointer stays null from the loop above and
        // the later rows are still tried. Code that uses the array must therefore expect null even
        // for an id that has a row.
        if (!slot) continue;
        // The columns are passed in the parameter order of set, not in row order, so restartFrame
        // moves ahead of playType. For row 50 the call gets restart 308700, type 2, fade-out 3000,
        // fade-in 1000 and cross-fade point 0.816.
        slot->set(r.fileName, r.volume, r.fileKind, r.restartFrame, r.playType, r.fadeOutMs,
                  r.fadeInMs, r.crossFadeAt);
        // Indexing without a bounds check is right because the assertion on rows_ascend keeps each
        // id within 0 to 999.
        slots[r.id] = slot;
    }
}

// Works on an array that sound_table_fill has prepared, complete or with gaps. The pointer array
// itself belongs to the caller and is not freed.
void sound_table_free(SoundSlot* slots[SOUND_SLOT_COUNT]) {
    for (int i = 0; i < SOUND_SLOT_COUNT; ++i) {
        // Deleting null does nothing, so unused ids and slots that could not be created need no
        // test.
        delete slots[i];
        // A cleared pointer makes a second call harmless and leaves the array ready for another
        // fill.
        slots[i] = nullptr;
    }
}
