#include <algorithm>
#include <atomic>
#include <cmath>
#include <ostream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/anim/MeshFracture.h"
#include "platform/core/InstancePools.h"
#include "platform/core/Random.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/render/MeshRenderer.h"

namespace {

// Enclosed volume of a triangle mesh (divergence theorem), measured here independently of the
// fracture's own geometry.
float VolumeOf(const Mesh& mesh) {
    // Each triangle adds six times the signed volume of the tetrahedron it forms with the origin.
    // Triangles wound to face outwards give a positive sum and an inside-out mesh a negative one,
    // which is why tests also check the sign. The sum is kept in double so that many small terms
    // do not lose precision.
    double volume = 0.0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[i]];
        const glm::vec3& b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[i + 2]];
        volume += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(volume / 6.0);
}

// True when every vertex lies on the inner side of every triangle's plane.
bool IsConvex(const Mesh& mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[i]];
        const glm::vec3 n = glm::cross(mesh.positions[mesh.indices[i + 1]] - a,
                                       mesh.positions[mesh.indices[i + 2]] - a);
        // The length of n is twice the triangle's area. A sliver with almost none has no usable
        // normal, and normalizing it would divide by nearly zero.
        if (glm::length(n) < 1e-9f) {
            continue;
        }
        for (const glm::vec3& p : mesh.positions) {
            // With a unit normal the dot product is the distance in front of the plane, so 1e-4 is
            // a tolerance in length units. This relies on triangles facing outwards.
            if (glm::dot(glm::normalize(n), p - a) > 1e-4f) {
                return false;
            }
        }
    }
    return true;
}

// Orders points by x, then y, then z, with exact comparison: (1, 2, 3) comes before (1, 2, 4)
// because only z differs. Two points count as equal only when all three coordinates are, which
// puts exact duplicates side by side after a sort.
bool Lexically(const glm::vec3& a, const glm::vec3& b) {
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
}

// The mesh has positions but no triangles, so a break of it has to find the solid from the points
// alone.
std::shared_ptr<Mesh> CornersMesh(const std::vector<glm::vec3>& corners) {
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = corners;
    return mesh;
}

std::vector<glm::vec3> BoxCorners(const glm::vec3& size) {
    std::vector<glm::vec3> corners;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sign on x, y and z. For i = 5, binary 101, and size
        // (1, 0.6, 1) the corner is (0.5, -0.3, 0.5).
        corners.push_back(0.5f * glm::vec3(i & 1 ? size.x : -size.x, i & 2 ? size.y : -size.y,
                                           i & 4 ? size.z : -size.z));
    }
    return corners;
}

// Records the completion notice it is bound to.
class PiecesListener : public Component, public FractureListener {
    STAIRBLADE_COMPONENT(PiecesListener)

  public:
    // Every notice is appended rather than overwriting the last, so a test can also see that just
    // one arrived.
    std::vector<GameObject*> roots;
    void AfterFractureCompleted(const FractureCompletion& e) override {
        roots.push_back(e.piecesRoot);
    }
};

class MeshFractureTest : public PhysicsFixture {
  protected:
    // A break of `mesh` at `scale` in 4 pieces, with the random generator at `seed`.
    std::vector<Mesh> BreakWithSeed(std::shared_ptr<Mesh> mesh, const glm::vec3& scale,
                                    uint64_t seed);
};

// One row of the parameterized test: where the shape comes from, how it is scaled and cut, and the
// volume to expect before scaling.
struct FractureCase {
    const char* source;  // "renderer" box, "collider" box, "octahedron" renderer mesh
    int pieces;
    glm::vec3 scale;
    float volume;  // of the unscaled solid
};

// Without it GoogleTest prints the case's raw bytes, padding included, which are never written.
void PrintTo(const FractureCase& c, std::ostream* os) {
    *os << c.source << " in " << c.pieces << " pieces, scaled (" << c.scale.x << ", " << c.scale.y
        << ", " << c.scale.z << ")";
}

class FractureShapes : public MeshFractureTest,
                       public ::testing::WithParamInterface<FractureCase> {};

// The box holds 1 x 0.6 x 1 = 0.6. The octahedron is two pyramids of height 1 on a square of area
// 2, so 2 x (2 x 1 / 3) = 4/3.
INSTANTIATE_TEST_SUITE_P(Cases, FractureShapes,
                         ::testing::Values(FractureCase{"renderer", 3, {1, 1, 1}, 0.6f},
                                           FractureCase{"renderer", 4, {2, 1, 0.5f}, 0.6f},
                                           FractureCase{"collider", 4, {1, 1, 1}, 0.6f},
                                           FractureCase{"octahedron", 3, {1, 1, 1}, 4.0f / 3.0f}));

TEST_P(FractureShapes, MakesConvexPiecesThatAddUpToTheObject) {
    const FractureCase& c = GetParam();
    GameObject* holder = Make("Enemy");
    // The moved holder and the turned, scaled target make the parent, world position and scale
    // checks below mean something; at the origin, a mix-up of local and world space would pass
    // unseen.
    holder->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    GameObject* target = Make("Target", &holder->GetTransform());
    Transform& t = target->GetTransform();
    t.SetLocalPosition({0.5f, 0.0f, 0.0f});
    t.SetLocalEulerAngles({10.0f, 20.0f, 30.0f});
    t.SetLocalScale(c.scale);
    // As a std::string the name is compared by its text; comparing the char pointers would compare
    // addresses.
    const std::string source = c.source;
    if (source == "collider") {
        // There is no renderer in this case, so the shape can only come from the collider.
        target->AddComponent<BoxCollider>()->SetSize({1.0f, 0.6f, 1.0f});
    } else {
        auto* renderer = target->AddComponent<MeshRenderer>();
        renderer->mesh.ptr =
            source == "octahedron"
                ? CornersMesh({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}})
                : CornersMesh(BoxCorners({1.0f, 0.6f, 1.0f}));
        renderer->SetColor("_Color", Color(0.2f, 0.4f, 0.6f, 1.0f));
        // The renderer cases get a collider as well, so that the check for switched-off colliders
        // at the end has one to look at.
        target->AddComponent<BoxCollider>()->SetSize({1.0f, 0.6f, 1.0f});
    }
    auto* fracture = target->AddComponent<MeshFracture>();
    fracture->numberOfPieces = c.pieces;
    fracture->FractureNow();

    ASSERT_TRUE(fracture->isFractured);
    GameObject* root = fracture->piecesRoot.Get();
    ASSERT_NE(root, nullptr);
    // The pieces go beside the target, under its parent, and not beneath the target.
    EXPECT_EQ(root->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_NEAR(glm::distance(root->GetTransform().Position(), t.Position()), 0.0f, 1e-5f);
    EXPECT_EQ(root->GetTransform().LocalScale(), glm::vec3(1.0f));  // the scale is in the pieces
    ASSERT_EQ(root->GetTransform().ChildCount(), static_cast<size_t>(c.pieces));
    float total = 0.0f;
    for (const Transform* piece : root->GetTransform().Children()) {
        const GameObject& object = piece->GetGameObject();
        const auto* renderer = object.GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        const Mesh& mesh = *renderer->mesh;
        EXPECT_TRUE(IsConvex(mesh)) << object.Name();
        EXPECT_GT(VolumeOf(mesh), 0.0f);
        total += VolumeOf(mesh);
        // A target with only a collider has no colour to hand on to its pieces.
        if (source != "collider") {
            EXPECT_EQ(renderer->GetColor("_Color"), Color(0.2f, 0.4f, 0.6f, 1.0f));
        }
        const auto* collider = object.GetComponent<MeshCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->IsConvex());
        // The collider holds the piece's corners, each once.
        std::vector<glm::vec3> corners = mesh.positions;
        // Corners shared by several triangles may be repeated in the shown mesh. Sorting brings
        // equal ones together, which std::unique needs, since it drops only neighbouring repeats.
        std::sort(corners.begin(), corners.end(), Lexically);
        corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
        std::vector<glm::vec3> held = collider->GetMesh()->positions;
        // The collider's points are sorted but not thinned out, so a corner held twice would make
        // the lists differ.
        std::sort(held.begin(), held.end(), Lexically);
        EXPECT_EQ(held, corners);
        ASSERT_NE(object.GetComponent<Rigidbody>(), nullptr);
        EXPECT_FALSE(object.GetComponent<Rigidbody>()->IsKinematic());
    }
    // Scaling multiplies volume by the product of the three factors: for (2, 1, 0.5) that is 1, so
    // a total of 0.6 is still expected.
    EXPECT_NEAR(total, c.volume * c.scale.x * c.scale.y * c.scale.z, 1e-4f);
    // The original is hidden and no longer collides.
    for (Collider* collider : target->GetComponents<Collider>()) {
        EXPECT_FALSE(collider->Enabled());
    }
    // Null in the collider case, which never had a renderer.
    if (auto* renderer = target->GetComponent<MeshRenderer>()) {
        EXPECT_FALSE(renderer->Enabled());
    }
    // A second call breaks nothing more.
    fracture->FractureNow();
    EXPECT_EQ(root->GetTransform().ChildCount(), static_cast<size_t>(c.pieces));
}

// The shown meshes of a break's pieces, in order.
std::vector<Mesh> PiecesOf(const MeshFracture& fracture) {
    // The meshes are copied, so the result does not depend on the pieces staying in the scene.
    std::vector<Mesh> meshes;
    if (!fracture.piecesRoot) {
        return meshes;  // not broken
    }
    for (const Transform* piece : fracture.piecesRoot->GetTransform().Children()) {
        meshes.push_back(*piece->GetGameObject().GetComponent<MeshRenderer>()->mesh);
    }
    return meshes;
}

// Compares exactly, with no tolerance and in order: the same seed and shape must give the same
// pieces bit for bit, down to the order of vertices and indices.
bool SameShapes(const std::vector<Mesh>& a, const std::vector<Mesh>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].positions != b[i].positions || a[i].indices != b[i].indices) {
            return false;
        }
    }
    return true;
}

std::vector<Mesh> MeshFractureTest::BreakWithSeed(std::shared_ptr<Mesh> mesh,
                                                  const glm::vec3& scale, uint64_t seed) {
    GameObject* target = Make("Target");
    target->GetTransform().SetLocalScale(scale);
    // The target shares the caller's mesh object instead of copying it. The tests on remembered
    // shapes depend on this, because they break the same object again or change it in place.
    target->AddComponent<MeshRenderer>()->mesh.ptr = std::move(mesh);
    auto* fracture = target->AddComponent<MeshFracture>();
    fracture->numberOfPieces = 4;
    // Seeded right before the break, so that nothing else draws random numbers in between and
    // equal seeds lead to equal cuts.
    Random::Seed(seed);
    fracture->FractureNow();
    return PiecesOf(*fracture);
}

TEST_F(MeshFractureTest, ShapeBrokenBeforeGivesTheSamePiecesAsAFreshOne) {
    const auto sphere = Mesh::Sphere(0.5f, 12, 6);
    // A first break of the sphere, so that the later ones find it known.
    float unscaled = 0.0f;
    // The reference volume is taken from a real break, because a sphere made of flat triangles
    // holds less than the formula for a round one gives.
    for (const Mesh& piece : BreakWithSeed(sphere, glm::vec3(1.0f), 1)) {
        unscaled += VolumeOf(piece);
    }
    for (const glm::vec3 scale : {glm::vec3(1.0f), glm::vec3(0.3f), glm::vec3(2.0f, 1.0f, 0.5f),
                                  glm::vec3(-1.0f, 1.0f, 1.0f)}) {
        // A copy of the mesh is a shape never seen: its hull is worked out afresh.
        const std::vector<Mesh> fresh = BreakWithSeed(std::make_shared<Mesh>(*sphere), scale, 7);
        // Same seed and scale as the fresh break, so the only difference between the two is
        // whether the shape was broken before.
        const std::vector<Mesh> known = BreakWithSeed(sphere, scale, 7);
        ASSERT_EQ(known.size(), 4u);
        EXPECT_TRUE(SameShapes(known, fresh)) << "scale " << scale.x << ", " << scale.y;
        // The known shape took the object's scale (a mirrored one still faces outwards).
        float total = 0.0f;
        for (const Mesh& piece : known) {
            EXPECT_GT(VolumeOf(piece), 0.0f);
            total += VolumeOf(piece);
        }
        // The absolute value is for the mirrored scale, whose product is -1. For 0.3 on each axis
        // the factor is 0.027.
        EXPECT_NEAR(total, unscaled * std::abs(scale.x * scale.y * scale.z), 1e-4f);
    }
}

TEST_F(MeshFractureTest, MeshChangedInPlaceBreaksAsItsNewShape) {
    auto mesh = CornersMesh(BoxCorners({1.0f, 1.0f, 1.0f}));
    // Only the side effect matters here: the shape has been broken once at its first size.
    BreakWithSeed(mesh, glm::vec3(1.0f), 3);
    for (glm::vec3& p : mesh->positions) {
        p *= 2.0f;
    }
    // The mesh object stays the same, so this count is the sign that its positions have changed.
    // Doubled edges make the volume 2 x 2 x 2 = 8, while pieces of the old shape would add up to
    // 1.
    ++mesh->revision;
    float total = 0.0f;
    for (const Mesh& piece : BreakWithSeed(mesh, glm::vec3(1.0f), 3)) {
        total += VolumeOf(piece);
    }
    EXPECT_NEAR(total, 8.0f, 1e-4f);
}

TEST_F(MeshFractureTest, ShapeKeptFromAFreedMeshIsNeverTakenForANewOne) {
    // Each round uses another size, so a shape left over from an earlier mesh shows up in the
    // total: at size 2 the sum must be 8, where the first cube would give 1.
    for (int size = 1; size <= 4; ++size) {
        SCOPED_TRACE(size);
        const float edge = static_cast<float>(size);
        auto mesh = CornersMesh(BoxCorners(glm::vec3(edge)));
        float total = 0.0f;
        for (const Mesh& piece : BreakWithSeed(mesh, glm::vec3(1.0f), 5)) {
            total += VolumeOf(piece);
        }
        EXPECT_NEAR(total, edge * edge * edge, 1e-3f);
        // The mesh is freed last, so that the next one is likely made where it was.
        scene = std::make_unique<Scene>("Next");
        // Replacing the scene above destroyed the old target and its hold on the mesh; the new
        // scene must be active before the next round makes objects in it.
        Scene::SetActive(scene.get());
        mesh.reset();
    }
}

TEST_F(MeshFractureTest, CompletionNoticeCarriesThePiecesRoot) {
    GameObject* target = Box("Fruit", {0.0f, 1.0f, 0.0f}, {0.4f, 0.4f, 0.4f});
    auto* listener = target->AddComponent<PiecesListener>();
    auto* fracture = target->AddComponent<MeshFracture>();
    fracture->completionListener = listener;
    GameObject* raised = nullptr;
    // Receives the event side of the notice, while PiecesListener takes the one sent to
    // completionListener. It writes through the pointer, so raised stays null if the event never
    // comes.
    struct Watcher {
        GameObject** seen;
        void Seen(const FractureCompletion& e) { *seen = e.piecesRoot; }
    } watcher{&raised};
    fracture->completed.Subscribe(&watcher, &Watcher::Seen);
    fracture->FractureNow();
    ASSERT_EQ(listener->roots.size(), 1u);
    EXPECT_EQ(listener->roots[0], fracture->piecesRoot.Get());
    EXPECT_EQ(raised, fracture->piecesRoot.Get());
    EXPECT_EQ(listener->roots[0]->Name(), "Fruit Pieces");
}

TEST_F(MeshFractureTest, ListenerThatTakesNoNoticesIsNamedInTheLog) {
    // Echo is off only while the expected message is produced. The line is still kept in the log,
    // where LogHas looks for it.
    Log::SetEcho(false);
    GameObject* target = Box("Fruit", {0.0f, 1.0f, 0.0f}, {0.4f, 0.4f, 0.4f});
    auto* fracture = target->AddComponent<MeshFracture>();
    fracture->completionListener = target->GetComponent<ContactRecorder>();
    fracture->FractureNow();
    Log::SetEcho(true);
    // A listener of the wrong kind is reported but does not stop the break.
    EXPECT_TRUE(fracture->isFractured);
    EXPECT_TRUE(LogHas("completionListener ContactRecorder does not take fracture notices"));
}

TEST_F(MeshFractureTest, PiecesDriftApartAndFallToTheGround) {
    // The centre at -0.5 and a height of 1 put the ground's top at y 0. The crate's underside
    // starts at 1 - 0.3 = 0.7, so a piece below 0.5 has clearly fallen.
    Box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    GameObject* target = Box("Crate", {0.0f, 1.0f, 0.0f}, {0.6f, 0.6f, 0.6f});
    auto* fracture = target->AddComponent<MeshFracture>();
    fracture->numberOfPieces = 4;
    fracture->FractureNow();
    StepSeconds(3.0f);
    const auto& pieces = fracture->piecesRoot->GetTransform().Children();
    ASSERT_EQ(pieces.size(), 4u);
    for (const Transform* piece : pieces) {
        EXPECT_LT(piece->Position().y, 0.5f);  // fell
        EXPECT_GT(piece->Position().y, 0.0f);  // onto the ground, not through it
        // After three seconds the pieces must have almost come to rest, not merely be passing
        // through the allowed heights.
        EXPECT_LT(glm::length(piece->GetGameObject().GetComponent<Rigidbody>()->Velocity()), 0.1f);
    }
    // The hidden original neither fell nor got in the pieces' way.
    EXPECT_FLOAT_EQ(target->GetTransform().Position().y, 1.0f);
}

TEST_F(MeshFractureTest, ObjectWithNothingToBreakStaysWholeAndSaysSo) {
    Log::SetEcho(false);
    // Has neither a mesh nor a collider, so there is no source for a shape.
    GameObject* target = Make("Ghost");
    auto* fracture = target->AddComponent<MeshFracture>();
    fracture->FractureNow();
    Log::SetEcho(true);
    EXPECT_FALSE(fracture->isFractured);
    EXPECT_FALSE(fracture->piecesRoot);
    EXPECT_TRUE(LogHas("\"Ghost\" found nothing to break"));
}

}  // namespace

// Where each piece of a crate broken in `pieces` went: it is thrown sideways above the ground,
// breaks, and its pieces fly for a second. With `ahead`, the pieces are made before the break.
struct Flight {
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    std::vector<float> masses;
};

class PreparedPieces : public MeshFractureTest {
  protected:
    Flight BreakAndFly(int pieces, bool ahead) {
        scene = std::make_unique<Scene>(ahead ? "Ahead" : "Fresh");
        Scene::SetActive(scene.get());
        Box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
        Step();  // the crate comes in play: only PreparePieces makes its pieces ahead
        // On a turned shelf: the pieces' root is placed beside the crate, in the shelf.
        GameObject* shelf = Make("Shelf");
        shelf->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
        shelf->GetTransform().SetRotation(glm::angleAxis(0.5f, glm::vec3(0.0f, 1.0f, 0.0f)));
        GameObject* crate =
            Box("Crate", {2.0f, 1.0f, 0.0f}, {0.6f, 0.6f, 0.6f}, &shelf->GetTransform());
        Body(crate, false)->SetVelocity({1.0f, 2.0f, 0.0f});
        auto* fracture = crate->AddComponent<MeshFracture>();
        fracture->numberOfPieces = pieces;
        if (ahead) {
            fracture->PreparePieces();
        }
        Random::Seed(11);
        StepSeconds(0.1f);
        fracture->FractureNow();
        StepSeconds(1.0f);
        Flight flight;
        for (const Transform* piece : fracture->piecesRoot->GetTransform().Children()) {
            flight.positions.push_back(piece->Position());
            flight.rotations.push_back(piece->Rotation());
            flight.masses.push_back(piece->GetGameObject().GetComponent<Rigidbody>()->Mass());
        }
        return flight;
    }
};

TEST_F(PreparedPieces, FlyAsPiecesMadeAtTheBreak) {
    for (const int pieces : {3, 4, 6}) {
        SCOPED_TRACE(pieces);
        const Flight fresh = BreakAndFly(pieces, false);
        const Flight ahead = BreakAndFly(pieces, true);
        ASSERT_EQ(fresh.positions.size(), static_cast<size_t>(pieces));
        ASSERT_EQ(ahead.positions.size(), fresh.positions.size());
        for (size_t i = 0; i < fresh.positions.size(); ++i) {
            EXPECT_NEAR(glm::distance(ahead.positions[i], fresh.positions[i]), 0.0f, 1e-5f) << i;
            EXPECT_NEAR(glm::dot(ahead.rotations[i], fresh.rotations[i]), 1.0f, 1e-5f) << i;
            EXPECT_FLOAT_EQ(ahead.masses[i], fresh.masses[i]) << i;
        }
    }
}

TEST_F(PreparedPieces, TheBreakWakesThePiecesMadeAhead) {
    GameObject* crate = Box("Crate", {0.0f, 1.0f, 0.0f}, {0.6f, 0.6f, 0.6f});
    auto* fracture = crate->AddComponent<MeshFracture>();
    fracture->numberOfPieces = 3;
    fracture->PreparePieces();
    GameObject* ready = scene->Find("Crate Pieces");
    ASSERT_NE(ready, nullptr);
    EXPECT_FALSE(ready->ActiveSelf()) << "parked until the break";
    const std::vector<Transform*> made = ready->GetTransform().Children();
    ASSERT_EQ(made.size(), static_cast<size_t>(MeshFracture::kReadyPieces));
    const Mesh* shown = made[0]->GetGameObject().GetComponent<MeshRenderer>()->mesh.Get();

    fracture->FractureNow();
    ASSERT_EQ(fracture->piecesRoot.Get(), ready);
    EXPECT_TRUE(ready->ActiveInHierarchy());
    EXPECT_EQ(ready->GetTransform().Parent(), crate->GetTransform().Parent());
    // The first three are the break's; the one left over goes with the spares.
    ASSERT_EQ(ready->GetTransform().ChildCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(&ready->GetTransform().Child(i), made[i]);
    }
    EXPECT_EQ(made[0]->GetGameObject().GetComponent<MeshRenderer>()->mesh.Get(), shown);
    EXPECT_FALSE(shown->positions.empty()) << "the piece took its shape in its own mesh";
    Step(1);
    EXPECT_EQ(scene->Find("Crate Spare Pieces"), nullptr);
}

// A crate template kept in a pool: its pieces are made as the copy is kept, out of the scene's
// searches, and kept through a life that ends unbroken; the life after a break makes them at
// its own break, as a crate never prepared does.
TEST_F(MeshFractureTest, AKeptCopyBreaksIntoPiecesMadeAsItWasKept) {
    Scene templates{"Templates", /*simulated=*/false};
    GameObject* original = templates.CreateObject("Crate");
    original->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
    original->AddComponent<Rigidbody>();
    original->AddComponent<MeshFracture>()->numberOfPieces = 3;
    scene->GetSystem<InstancePools>().Prepare(*original, 1);
    EXPECT_EQ(scene->Find("Crate Pieces"), nullptr) << "kept with the copies, out of searches";

    struct Life {
        bool breaks;
        size_t madeAtTheBreak;  // objects: the pieces' root and the pieces
    };
    for (const Life life : {Life{false, 0}, Life{true, 0}, Life{true, 4}}) {
        SCOPED_TRACE(life.madeAtTheBreak);
        GameObject* crate = scene->Instantiate(*original);
        Step();
        const size_t before = scene->ObjectCount();
        if (life.breaks) {
            auto* fracture = crate->GetComponent<MeshFracture>();
            fracture->FractureNow();
            GameObject* root = fracture->piecesRoot.Get();
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->GetTransform().ChildCount(), 3u);
            EXPECT_EQ(root->GetTransform().Parent(), crate->GetTransform().Parent());
            EXPECT_TRUE(root->ActiveInHierarchy());
            EXPECT_EQ(scene->ObjectCount(), before + life.madeAtTheBreak);
            scene->Destroy(root);
        }
        scene->Destroy(crate);
        Step();
        EXPECT_EQ(scene->GetSystem<InstancePools>().Ready(*original), 1u) << "given back";
    }
}

// What a level holds as it is built breaks into pieces made then; what comes in play makes its
// pieces at the break.
TEST_F(MeshFractureTest, ObjectsThereAsTheLevelIsBuiltMakeTheirPiecesAhead) {
    for (const bool inPlay : {false, true}) {
        SCOPED_TRACE(inPlay);
        scene = std::make_unique<Scene>("Level");
        Scene::SetActive(scene.get());
        if (inPlay) {
            Step();
        }
        GameObject* crate = Box("Crate", {0.0f, 1.0f, 0.0f}, {0.6f, 0.6f, 0.6f});
        auto* fracture = crate->AddComponent<MeshFracture>();
        fracture->numberOfPieces = 3;
        Step();
        const size_t before = scene->ObjectCount();
        fracture->FractureNow();
        EXPECT_EQ(fracture->piecesRoot->GetTransform().ChildCount(), 3u);
        EXPECT_EQ(scene->ObjectCount(), before + (inPlay ? 4u : 0u));
    }
}

// A breakable the level holds keeps a place beside it for its pieces' root: the break puts it
// there without the parent's list of children moving to new memory.
TEST_F(MeshFractureTest, ABreakInPlayPlacesThePiecesBesideTheObjectInRoomKeptAhead) {
    GameObject* shelf = Make("Shelf");
    GameObject* crate = Box("Crate", {0.0f, 1.0f, 0.0f}, {0.6f, 0.6f, 0.6f});
    crate->GetTransform().SetParent(&shelf->GetTransform());
    auto* fracture = crate->AddComponent<MeshFracture>();
    fracture->numberOfPieces = 3;
    Step(2);
    const Transform* const* children = shelf->GetTransform().Children().data();
    fracture->FractureNow();
    EXPECT_EQ(fracture->piecesRoot->GetTransform().Parent(), &shelf->GetTransform());
    EXPECT_EQ(shelf->GetTransform().ChildCount(), 2u);
    EXPECT_EQ(shelf->GetTransform().Children().data(), children) << "the list grew in play";
}

// A level built on the loading thread keeps the hulls of its breakable shapes while the main
// thread breaks others: more shapes than are kept, so each side drops hulls the other may be
// using. (A fault here shows as a crash or, under the address checker, a use of freed memory.)
TEST_F(MeshFractureTest, ShapesKeptOnTheLoadingThreadLeaveABreakOnTheMainThreadWhole) {
    Scene templates{"Templates", /*simulated=*/false};
    GameObject* level = templates.CreateObject("Level");
    for (int i = 0; i < 12; ++i) {
        GameObject* fruit = templates.CreateObject("Fruit", &level->GetTransform());
        fruit->AddComponent<MeshRenderer>()->mesh.ptr = Mesh::Sphere(0.5f, 8 + i, 6);
        fruit->AddComponent<MeshFracture>();
    }
    std::atomic<bool> breaking{true};
    std::thread loading([&] {
        while (breaking) {
            MeshFracture::PrepareShapes(*level);
        }
    });
    for (int i = 0; i < 40; ++i) {
        const std::vector<Mesh> pieces =
            BreakWithSeed(Mesh::Sphere(0.5f, 6 + i % 3, 5), glm::vec3(1.0f), 3);
        EXPECT_EQ(pieces.size(), 4u);
    }
    breaking = false;
    loading.join();
}
