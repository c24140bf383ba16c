// The part-tree script reader: structure depth and attachment, skipped and
// failing structure lines, the low-detail, scaling and shadow sections, the
// moves section (position track, failing key lines, names, disable lists,
// imports) and the bounds of every table.

#include "hier_test_util.h"

namespace {

using namespace hier_test;

// Scripts and the small models they name are written to the test folder first, then a reader is
// built on the script path and its tables are compared with what was written. The tests on this
// fixture load a whole Hier_obj, so structure, sections and moves pass through together. Most of
// those on HierMovesRead hand the text straight to Hier_moves::read_script with a part count of
// their choice. A return of 0 means the text was read, -1 that the read failed. Lines that are
// merely skipped or cut do not change that result, which is why the tables are checked as well.
class HierScriptRead : public HierTest {};

// The three-part body, leg and foot tree.
HierScript body_leg_foot(const std::string& body, const std::string& leg, const std::string& foot) {
    // One part record is carried from push to push, so a field that is not set again keeps its
    // last value. The joint vertex is an index into the parent's model: 30 lies in the body, 12 in
    // the leg.
    HierScript s;
    HierScriptPart p;
    p.model = body;
    s.parts.push_back(p);
    p.depth = 1;
    p.model = leg;
    p.jointVertex = 30;
    p.number = 1;
    s.parts.push_back(p);
    p.depth = 2;
    p.model = foot;
    p.jointVertex = 12;
    p.a2 = 90;
    p.number = 2;
    s.parts.push_back(p);
    return s;
}

TEST_F(HierScriptRead, PartsHangAtTheirParentsJointVertices) {
    const std::string body = model("body.obj", 40, 0);
    const std::string leg = model("leg.obj", 20, 100);
    const std::string foot = model("foot.obj", 6, 300);
    // The three models must already be on disk here, because the Hier_obj constructor loads them
    // while it reads the script.
    const std::string path = write_script("tree.3ds", body_leg_foot(body, leg, foot));
    Hier_obj h(path.c_str());
    ASSERT_EQ(h.partCount, 3);
    ASSERT_EQ(h.parts[0]->childCount, 1);
    EXPECT_EQ(h.parts[0]->children[0], h.parts[1]);
    // The first index is the detail level, 1 for full and 0 for low, and the second is the child's
    // place under its parent. The joint is stored with the parent, not with the child.
    EXPECT_EQ(h.parts[0]->jointVertices[1][0], 30);
    ASSERT_EQ(h.parts[1]->childCount, 1);
    EXPECT_EQ(h.parts[1]->children[0], h.parts[2]);
    EXPECT_EQ(h.parts[1]->jointVertices[1][0], 12);
    EXPECT_EQ(h.parts[2]->baseAngles[1], 90);
    // These compare addresses, not angle values. The root turns through the object's own
    // rootAngles, while an attached child turns through the slot its parent keeps for it.
    EXPECT_EQ(h.parts[0]->angleSlot, h.rootAngles);
    EXPECT_EQ(h.parts[1]->angleSlot, h.parts[0]->childAngles[0]);

    // The foot's model is turned by its second angle: the same vertices as an
    // unturned copy placed with (0, 90, 0).
    obj_3d plain(foot.c_str());
    // place() leaves its result in worldVertices and the part is compared by its plain vertices:
    // the base angles are worked into the part's model at load, before any pose is applied.
    plain.place(0, 0, 0, 0.0f, 90.0f, 0.0f);
    for (int32_t i = 0; i < plain.vertexCount; ++i) {
        EXPECT_EQ(h.parts[2]->model->vertices[i].x, plain.worldVertices[i].x);
        EXPECT_EQ(h.parts[2]->model->vertices[i].y, plain.worldVertices[i].y);
        EXPECT_EQ(h.parts[2]->model->vertices[i].z, plain.worldVertices[i].z);
    }

    // Merged pose at rest: the leg starts at body vertex 30, the foot at leg
    // vertex 12 (the leg's own vertex, moved with the leg).
    const obj_vertex& b30 = h.parts[0]->model->vertices[30];
    // With the coordinates spread_model writes, body vertex 30 is (210, -92, -55) and leg vertex 0
    // is (100, -2, 5), so the posed leg vertex belongs at (310, -94, -50).
    const obj_vertex& l0 = h.parts[1]->model->worldVertices[0];
    const obj_vertex& l0model = h.parts[1]->model->vertices[0];
    EXPECT_EQ(l0.x, b30.x + l0model.x);
    EXPECT_EQ(l0.y, b30.y + l0model.y);
    EXPECT_EQ(l0.z, b30.z + l0model.z);
    const obj_vertex& l12 = h.parts[1]->model->worldVertices[12];
    // The foot hangs on the leg's posed vertex, not its model vertex, so offsets add up along the
    // chain. The foot's model vertices are already turned by 90, which is why they can be added
    // directly.
    const obj_vertex& f0 = h.parts[2]->model->worldVertices[0];
    const obj_vertex& f0model = h.parts[2]->model->vertices[0];
    EXPECT_EQ(f0.x, l12.x + f0model.x);
    EXPECT_EQ(f0.y, l12.y + f0model.y);
    EXPECT_EQ(f0.z, l12.z + f0model.z);
    EXPECT_EQ(h.mergedMesh->vertexCount, 40 + 20 + 6);
}

// A structure error ends the reading of the script but not the use of the object: the parts read
// up to the bad line can still be animated and drawn.
TEST_F(HierScriptRead, BrokenStructuresFailThePass) {
    const std::string m = model("m.obj", 10);
    struct Case {
        const char* what;
        std::vector<HierScriptPart> parts;
    };
    // The arguments are depth, model, joint vertex and part number. Depth may grow by only one
    // from a line to the next, the single root comes first as part 0, and the numbers are unique
    // and without gaps. Each case breaks one of these rules.
    const Case cases[] = {
        {"depth 2 after depth 0", {part(0, m, 0, 0), part(2, m, 3, 1)}},
        {"a second root", {part(0, m, 0, 0), part(1, m, 3, 1), part(0, m, 3, 2)}},
        {"a first line that is not at depth 0", {part(1, m, 0, 0)}},
        {"a root that is not part 0", {part(0, m, 0, 1)}},
        {"a part number used twice", {part(0, m, 0, 0), part(1, m, 3, 1), part(1, m, 4, 1)}},
        {"a part number of 40", {part(0, m, 0, 0), part(1, m, 3, 40)}},
        {"a negative part number", {part(0, m, 0, 0), part(1, m, 3, -1)}},
        {"part numbers with a gap", {part(0, m, 0, 0), part(1, m, 3, 2)}},
    };
    // Every case gets a script name of its own, so the log search below can only match the entry
    // of the case being run.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HierScript s;
        s.parts = c.parts;
        // A valid move follows the broken structure, so an empty scriptName shows that reading
        // stopped early and not that there was nothing to read.
        s.moves.push_back(move(0, "A", 100, 0));
        const std::string path = write_script("bad" + std::to_string(index++) + ".3ds", s);
        Hier_obj h(path.c_str());
        EXPECT_EQ(h.scriptName[0], '\0') << "moves are not read after a failed structure";
        EXPECT_NE(log_text().find("Hier_obj failed!:\r\n" + path + "\r\n"), std::string::npos);
        // The parts read so far stay usable.
        EXPECT_EQ(h.animate(10), 0);
        // A null light is accepted by draw, also on a partly built tree.
        EXPECT_EQ(h.draw(0, 0, 0, 0, 0, 0, nullptr), 0);
    }
}

TEST_F(HierScriptRead, CommentShortAndOverlongLinesAreSkipped) {
    const std::string m = model("m.obj", 10);
    // A part line is one leading blank per depth level, the model path, the joint vertex, three
    // angles and the part number. Every line meant to be skipped inside the structure uses joint
    // vertex 1 where it has one. The accepted child uses 2 and carries two surplus numbers, which
    // are ignored.
    const std::string text = "<STARTSTRUCTURE>\r\n" + m +
                             " 0 0 0 0 0\r\n"
                             " //" +
                             m +
                             " 1 0 0 0 1\r\n"
                             " *" +
                             m +
                             " 1 0 0 0 1\r\n"
                             " " +
                             m +
                             "\r\n"
                             " " +
                             m +
                             " 1 0 0 0\r\n"
                             " " +
                             m +
                             " 1 0 0 0 12345678901\r\n"
                             "\r\n"
                             " " +
                             m +
                             " 2 0 0 0 1 99 99\r\n"
                             "<ENDSTRUCTURE>\r\n"
                             " " +
                             m + " 2 0 0 0 2\r\n";
    const std::string path = write_text("skip.3ds", text);
    Hier_obj h(path.c_str());
    EXPECT_EQ(h.partCount, 2);
    ASSERT_NE(h.parts[1], nullptr);
    // Joint vertex 2 proves that the child came from the last line of the structure and not from
    // one of the skipped ones.
    EXPECT_EQ(h.parts[0]->jointVertices[1][0], 2);
    // Part 2 is only named after the end tag, where lines no longer count as structure.
    EXPECT_EQ(h.parts[2], nullptr);
}

TEST_F(HierScriptRead, MissingScriptAndEmptyStructureAreLogged) {
    const std::string missing = folder + "/none.3ds";
    Hier_obj a(missing.c_str());
    EXPECT_EQ(a.partCount, 0);
    EXPECT_NE(log_text().find("SCRIPTFILE NOT FOUND:\r\n" + missing + "\r\n"), std::string::npos);
    // With no parts at all animate still returns 0. It returns -1 when a moves section was present
    // but failed to read.
    EXPECT_EQ(a.animate(10), 0) << "an empty model still plays its empty moves";
    double out[3];
    EXPECT_EQ(a.get_point_position(0, 0, out, 0), -1);

    const std::string empty = write_text("empty.3ds", "<STARTSTRUCTURE>\r\n<ENDSTRUCTURE>\r\n");
    // An empty structure is only a warning in the log, with a text different from that of a failed
    // one.
    Hier_obj b(empty.c_str());
    EXPECT_EQ(b.partCount, 0);
    EXPECT_NE(log_text().find("WARNING: 0 parts at\r\n" + empty + "\r\n"), std::string::npos);
}

TEST_F(HierScriptRead, AThirtyFirstChildStaysUnattached) {
    const std::string m = model("m.obj", 40);
    HierScript s;
    s.parts.push_back(part(0, m, 0, 0));
    // The joint vertices 1 to 31 all exist in the 40-vertex model, so only the limit on children
    // can keep a part from being attached.
    for (int i = 1; i <= 31; ++i)
        s.parts.push_back(part(1, m, i, i));
    HierScriptMove mv = move(0, "ALL", 100, 0);
    // Every part gets the same two keys, 10 at time 0 and 20 at time 100, so attached and
    // unattached parts can be held to one expected value.
    for (int i = 0; i <= 31; ++i)
        mv.slots.push_back({i, {key(0, 10), key(100, 20)}});
    s.moves.push_back(mv);
    const std::string path = write_script("wide.3ds", s);
    Hier_obj h(path.c_str());
    ASSERT_EQ(h.partCount, 32);
    EXPECT_EQ(h.parts[0]->childCount, 30);
    // The part over the limit is still counted and loaded. Having no slot in a parent, it keeps
    // its angles in its own storage.
    EXPECT_EQ(h.parts[31]->angleSlot, h.parts[31]->ownAngles);
    ASSERT_EQ(h.animate(0), 0);
    ASSERT_EQ(h.animate(50), 0);
    // Halfway between the keys the angle is 10 + (20 - 10) * 50 / 100 = 15. The unattached part is
    // animated just like its attached neighbour.
    EXPECT_FLOAT_EQ(h.parts[31]->ownAngles[0], 15.0f);
    EXPECT_FLOAT_EQ(h.parts[30]->angleSlot[0], 15.0f);
}

TEST_F(HierScriptRead, SectionsApplyToEveryPartOfTheirModelName) {
    const std::string arm = model("arm.obj", 10, 50);
    const std::string low = model("arm_low.obj", 3, 50);
    const std::string shadow = model("arm_shadow.obj", 4, 0);
    const std::string body = model("body.obj", 12, 0);
    HierScript s;
    // The tree is body 0 with arms 1 and 3 at its vertices 4 and 5, and a second body, part 2, on
    // arm 1 at vertex 7. Each model is used twice to show that a section line reaches all its
    // users.
    s.parts = {part(0, body, 0, 0), part(1, arm, 4, 1), part(2, body, 7, 2), part(1, arm, 5, 3)};
    // No part uses the model "lonely", so that line has no effect and does not fail the read.
    s.lowDetail = {{arm, low}, {"lonely", low}};
    s.scaling = {{arm, 2.0}, {body, 0.0}, {body, -3.0}};
    s.shadows = {{arm, shadow}};
    s.moves.push_back(move(0, "A", 100, 0));
    const std::string path = write_script("sections.3ds", s);
    Hier_obj h(path.c_str());
    ASSERT_EQ(h.partCount, 4);

    // Scaling by 2 on both arms; a factor of 0 or below changes nothing.
    obj_3d plainArm(arm.c_str());
    obj_3d plainBody(body.c_str());
    for (int p : {1, 3}) {
        SCOPED_TRACE(p);
        // Vertex 2 of the arm is written with x = 50 + 7 * 2 = 64 and should become 128 after
        // scaling.
        EXPECT_EQ(h.parts[p]->model->vertices[2].x, plainArm.vertices[2].x * 2);
        EXPECT_EQ(h.parts[p]->hasLowDetail, 1);
        ASSERT_NE(h.parts[p]->shadowModel, nullptr);
        EXPECT_EQ(h.shadowModels[p], h.parts[p]->shadowModel);
        EXPECT_EQ(h.parts[p]->shadowModel->renderMode, OBJ_RENDER_ALPHA_MIP);
    }
    EXPECT_EQ(h.parts[0]->model->vertices[3].x, plainBody.vertices[3].x);
    EXPECT_EQ(h.parts[0]->hasLowDetail, 0);
    EXPECT_EQ(h.parts[0]->shadowModel, nullptr);

    // Arm 1 carries the small body (part 2) at vertex 7; its low-detail
    // joint vertex is the copy appended to the 3-vertex low geometry.
    ASSERT_EQ(h.parts[1]->childCount, 1);
    EXPECT_EQ(h.parts[1]->jointVertices[1][0], 7);
    // The low model has vertices 0 to 2 only, so full-detail index 7 would point outside it. The
    // joint is appended as vertex 3 to give the child a place to hang from.
    EXPECT_EQ(h.parts[1]->jointVertices[0][0], 3);
    ASSERT_EQ(h.set_detail_level(0), 0);
    EXPECT_EQ(h.parts[1]->detail, 0);
    // A part without a low-detail model stays at full detail when the level is lowered.
    EXPECT_EQ(h.parts[0]->detail, 1);
    // After the switch, vertices shows the low geometry, while fullDetail still holds the full
    // one. The appended joint must match it, or the child would jump when the detail changes.
    const obj_vertex fullJoint = h.parts[1]->model->fullDetail.vertices[7];
    const obj_vertex lowJoint = h.parts[1]->model->vertices[3];
    EXPECT_EQ(lowJoint.x, fullJoint.x);
    EXPECT_EQ(lowJoint.y, fullJoint.y);
    // Levels other than 0 and 1 are refused, and a valid call afterwards still works.
    EXPECT_EQ(h.set_detail_level(2), -1);
    ASSERT_EQ(h.set_detail_level(1), 0);
    EXPECT_EQ(h.parts[1]->detail, 1);
    EXPECT_EQ(h.parts[1]->model->vertexCount, 10);
}

// ---- moves ----

class HierMovesRead : public HierTest {
protected:
    // The moves of a script text (the structure is not needed).
    int read(const std::string& moves, int32_t partCount, Hier_moves* table) {
        // The table is filled in place and the caller picks the part count, so limits can be
        // tested without building a model of that size.
        const std::string path = write_text("moves.3ds", moves);
        return table->read_script(path.c_str(), partCount);
    }
};

// Any part tag at or above the part count goes to the slot right after the last part: tag 7 with 5
// parts lands in slot 5, and slot 7 stays empty.
TEST_F(HierMovesRead, APartTagBeyondThePartCountFillsThePositionTrack) {
    Hier_moves t;
    ASSERT_EQ(read("<STARTMOVES>\r\n<FUNCTION=0=GO>\r\n<LENGTH=1000>\r\n<PART=7>\r\n"
                   "0 0 0 0\r\n1000 100 -200 300\r\n<ENDMOVES>\r\n",
                   5, &t),
              0);
    EXPECT_EQ(t.keyCount[0][5], 2);
    EXPECT_EQ(t.keys[0][5][1].v[1], -200);
    EXPECT_EQ(t.keyCount[0][7], 0);
    // With 40 parts the track has a slot of its own too.
    Hier_moves full;
    ASSERT_EQ(read("<STARTMOVES>\r\n<FUNCTION=0=GO>\r\n<PART=55>\r\n0 1 2 3\r\n<ENDMOVES>\r\n", 40,
                   &full),
              0);
    // Slot 40 follows parts 0 to 39, so the key tables need one slot more than the largest number
    // of parts.
    EXPECT_EQ(full.keyCount[0][40], 1);
    EXPECT_EQ(full.keys[0][40][0].v[2], 3);
}

TEST_F(HierMovesRead, FailingLinesLeaveNoMoveDefined) {
    // This text sets a name, a length, a next move and a key, so the zeros checked later show that
    // a failed read leaves nothing behind. It ends with part 0 open, so a number line added after
    // it is taken as a key.
    const std::string good = "<STARTMOVES>\r\n<FUNCTION=0=FIRST>\r\n<LENGTH=100>\r\n<NEXT=1>\r\n"
                             "<PART=0>\r\n0 1 2 3\r\n";
    struct Case {
        const char* what;
        const char* line;
    } cases[] = {
        {"a key of three numbers", "100 1 2\r\n"},
        {"a key line of blanks", "   \r\n"},
        {"a number of 11 characters", "100 12345678901 2 3\r\n"},
        {"a negative move", "<FUNCTION=-1=X>\r\n"},
        {"move 70", "<FUNCTION=70=X>\r\n"},
        {"a negative part", "<PART=-2>\r\n"},
        {"a negative length", "<LENGTH=-5>\r\n"},
        {"a negative next move", "<NEXT=-1>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hier_moves t;
        EXPECT_EQ(read(good + c.line + "<ENDMOVES>\r\n", 3, &t), -1);
        EXPECT_EQ(t.moveCount, 0);
        EXPECT_EQ(t.length[0], 0);
        EXPECT_EQ(t.nextMove[0], 0);
        EXPECT_EQ(t.name[0][0], '\0');
        // The first value of the good key is 1, so 0 here means the key was dropped with the rest.
        EXPECT_EQ(t.keys[0][0][0].v[0], 0);
        EXPECT_EQ(t.find_move("FIRST"), -1);
    }
    // The same text without the bad line reads.
    Hier_moves t;
    EXPECT_EQ(read(good + "<ENDMOVES>\r\n", 3, &t), 0);
    EXPECT_EQ(t.moveCount, 1);
    EXPECT_EQ(t.nextMove[0], 1);
}

TEST_F(HierMovesRead, AFailedMovesReadLeavesTheModelWithoutMoves) {
    HierScript s;
    s.parts.push_back(part(0, model("m.obj", 4), 0, 0));
    HierScriptMove mv = move(0, "A", 100, 0);
    s.moves.push_back(mv);
    std::string text = hier_script_text(s);
    // The writer's output is valid, so the three-number line put before the end tag is the only
    // reason for the failure.
    text.replace(text.find("<ENDMOVES>"), 0, "100 1 2\r\n");
    const std::string path = write_text("badkeys.3ds", text);
    Hier_obj h(path.c_str());
    EXPECT_EQ(h.partCount, 1);
    // The structure survives but moves is null, so code that reads the table directly has to check
    // the pointer first. animate and set_move report the state with -1.
    EXPECT_EQ(h.moves, nullptr);
    EXPECT_EQ(h.animate(10), -1);
    EXPECT_EQ(h.set_move(0), -1);
}

TEST_F(HierMovesRead, FindMoveComparesNamesExactly) {
    Hier_moves t;
    ASSERT_EQ(read("<STARTMOVES>\r\n<FUNCTION=3=WALK>\r\n<FUNCTION=1=JUMP HIGH>\r\n"
                   "<FUNCTION=2=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789>\r\n<FUNCTION=3=WALK>\r\n"
                   "<ENDMOVES>\r\n",
                   1, &t),
              0);
    // The count is the highest move number plus one, not the number of tags. Tags may come in any
    // order and repeat: 3, 1, 2, 3 gives 4.
    EXPECT_EQ(t.moveCount, 4);
    EXPECT_EQ(t.find_move("WALK"), 3);
    EXPECT_EQ(t.find_move("walk"), -1);
    EXPECT_EQ(t.find_move("WAL"), -1);
    EXPECT_EQ(t.find_move("JUMP HIGH"), 1);
    EXPECT_EQ(t.find_move("ABCDEFGHIJKLMNOPQRSTUVWXYZ012"), 2) << "names keep 29 characters";
    // The name searched for is not cut to the stored length, so the full 36 characters do not
    // match the 29 kept.
    EXPECT_EQ(t.find_move("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), -1);
    EXPECT_EQ(t.find_move(""), 0) << "move 0 was never named";
}

TEST_F(HierMovesRead, DisableListsSkipNegativeEmptyAndUnknownParts) {
    Hier_moves t;
    // The first two lists come before any move is open and are dropped. The third belongs to move
    // 0, the move opened last, and move 1 gets none.
    ASSERT_EQ(read("<DISABLE=1>\r\n<STARTMOVES>\r\n<DISABLE=3>\r\n<FUNCTION=0=A>\r\n"
                   "<DISABLE=2,-1,,4,40,39>\r\n<FUNCTION=1=B>\r\n<ENDMOVES>\r\n",
                   5, &t),
              0);
    for (int p = 0; p < HIER_MAX_PARTS; ++p) {
        SCOPED_TRACE(p);
        // Part 39 is accepted although the model has 5 parts: an entry is checked against the
        // table size, not the part count.
        EXPECT_EQ(t.disabled[0][p], p == 2 || p == 4 || p == 39 ? 1 : 0);
        EXPECT_EQ(t.disabled[1][p], 0);
    }
}

TEST_F(HierMovesRead, TablesAreNeverWrittenOutsideTheirBounds) {
    std::string text = "<FORCEADVPOLY=1,-3,,50,39>\r\n<STARTMOVES>\r\n"
                       "0 9 9 9\r\n" // a key before any move is dropped
                       "<LENGTH=5>\r\n<FUNCTION=4=A>\r\n<LENGTH=300>\r\n<PART=1>\r\n";
    // Twenty keys are offered with the key's index as its first value. Those past HIER_MAX_KEYS
    // are dropped without failing the read, and entry 14 shows that the early ones were not
    // overwritten.
    for (int k = 0; k < 20; ++k)
        text += std::to_string(k * 10) + " " + std::to_string(k) + " 0 0\r\n";
    // A line far longer than 199 characters is cut, its rest not read as a line.
    text += "40 1 2 3" + std::string(250, ' ') + "7\r\n";
    text += "<PART=2>\r\n1 2 3 4" + std::string(200, ' ') + "\r\n<ENDMOVES>\r\n";
    Hier_moves t;
    // Success also proves the cutting of long lines: a leftover of blanks and a lone 7, or of
    // blanks only, would fail as a bad key line.
    ASSERT_EQ(read(text, 3, &t), 0);
    EXPECT_EQ(t.forcedParts, (std::vector<int32_t>{1, 39}));
    EXPECT_EQ(t.moveCount, 5);
    EXPECT_EQ(t.length[4], 300);
    EXPECT_EQ(t.keyCount[4][1], HIER_MAX_KEYS);
    EXPECT_EQ(t.keys[4][1][14].v[0], 14);
    EXPECT_EQ(t.keyCount[4][2], 1);
    EXPECT_EQ(t.keys[4][2][0].v[2], 4);
    // The length of 5 came before any move tag, so it must not turn up in move 0 or any other
    // unused move.
    for (int m = 0; m < 4; ++m)
        EXPECT_EQ(t.length[m], 0);
}

TEST_F(HierMovesRead, ForcedPartsLineWithoutEqualsEndsTheRead) {
    Hier_moves t;
    // The malformed tag counts as the end of the text, not as an error, so the result is 0 though
    // move 2 is never reached.
    EXPECT_EQ(read("<FORCEADVPOLY 1,2>\r\n<STARTMOVES>\r\n<FUNCTION=2=A>\r\n<ENDMOVES>\r\n", 1, &t),
              0);
    EXPECT_EQ(t.moveCount, 0);
}

TEST_F(HierMovesRead, ImportedMovesReplaceTheRestOfTheFile) {
    const std::string other = write_text(
        "other.3ds", "<STARTMOVES>\r\n<FUNCTION=0=A>\r\n<FUNCTION=2=SWIM>\r\n<LENGTH=700>\r\n"
                     "<PART=3>\r\n0 1 2 3\r\n<ENDMOVES>\r\n");
    Hier_moves t;
    // Blanks and tabs around the imported path are trimmed. The part count of 2 is used for the
    // imported file as well.
    ASSERT_EQ(read("<IMPORTMOVES>\r\n \t" + other +
                       " \t\r\n<STARTMOVES>\r\n<FUNCTION=9=X>\r\n"
                       "<ENDMOVES>\r\n",
                   2, &t),
              0);
    EXPECT_EQ(t.moveCount, 3);
    EXPECT_EQ(t.find_move("SWIM"), 2);
    // Move 9 stands after the import and is never read.
    EXPECT_EQ(t.find_move("X"), -1);
    EXPECT_EQ(t.keyCount[2][2], 1) << "part 3 of a 2-part model is its position track";

    // A failed import fails the file; a script importing itself ends.
    Hier_moves u;
    EXPECT_EQ(read("<IMPORTMOVES>\r\n" + folder + "/nothing.3ds\r\n", 2, &u), -1);
    const std::string self = folder + "/self.3ds";
    // The path is put together beforehand because the file has to contain its own name.
    write_text("self.3ds", "<IMPORTMOVES>\r\n" + self + "\r\n");
    Hier_moves v;
    EXPECT_EQ(v.read_script(self.c_str(), 2), -1);
    EXPECT_EQ(v.moveCount, 0);
}

TEST_F(HierMovesRead, WrittenScriptsReadBackTheSameMoves) {
    HierScript s;
    s.parts.push_back(part(0, model("m.obj", 4), 0, 0));
    s.parts.push_back(part(1, model("n.obj", 4), 1, 1));
    s.forcedParts = {0, 1};
    HierScriptMove a = move(0, "IDLE", 1000, 0);
    // Slot 2 of a two-part model is the position track, so the round trip covers movement as well
    // as angles.
    a.slots = {{0, {key(0, 1, 2, 3), key(1000, -4, 5, -6)}},
               {2, {key(0, 0, -10), key(1000, 0, 0)}}};
    HierScriptMove b = move(5, "WALK FAST", 250, 0);
    b.disabled = {1};
    b.slots = {{1, {key(0, 7), key(125, 8), key(250, 9)}}};
    s.moves = {a, b};
    const std::string path = write_script("round.3ds", s);
    Hier_obj h(path.c_str());
    ASSERT_NE(h.moves, nullptr);
    const Hier_moves& t = *h.moves;
    // Only moves 0 and 5 are written, but the numbers between them count too.
    EXPECT_EQ(t.moveCount, 6);
    EXPECT_EQ(t.forcedParts, (std::vector<int32_t>{0, 1}));
    for (const HierScriptMove& m : s.moves) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(t.find_move(m.name.c_str()), m.number);
        EXPECT_EQ(t.length[m.number], m.length);
        EXPECT_EQ(t.nextMove[m.number], m.next);
        for (int32_t p : m.disabled)
            EXPECT_EQ(t.disabled[m.number][p], 1);
        for (const auto& [slot, keys] : m.slots) {
            ASSERT_EQ(t.keyCount[m.number][slot], keys.size());
            for (size_t k = 0; k < keys.size(); ++k) {
                EXPECT_EQ(t.keys[m.number][slot][k].time, keys[k].time);
                EXPECT_EQ(t.keys[m.number][slot][k].v[0], keys[k].v1);
                EXPECT_EQ(t.keys[m.number][slot][k].v[1], keys[k].v2);
                EXPECT_EQ(t.keys[m.number][slot][k].v[2], keys[k].v3);
            }
        }
    }
}

} // namespace
