/*
 * Checks component callbacks, deferred destruction, scene switching and transform parenting
 * against a live Runtime that the tests step by hand. A probe component records its callbacks as
 * tagged strings in the fixture's log, which it reaches through a file-wide pointer. The fixture
 * sets that pointer before the test body runs and clears it afterwards. The Runtime is a local of
 * the body and goes first, so callbacks raised while it shuts down still find the log alive.
 */
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string>* g_log = nullptr;

class Probe : public Component {
public:
    explicit Probe(std::string tag) : _tag(std::move(tag)) {}
    int updates = 0;

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* what) {
        if (g_log) {
            g_log->push_back(_tag + "." + what);
        }
    }
    std::string _tag;
};

struct SceneTest : ::testing::Test {
    std::vector<std::string> log;
    SceneTest() { g_log = &log; }
    ~SceneTest() override { g_log = nullptr; }
};

}  // namespace

TEST_F(SceneTest, LifecycleOrderAndDeferredDestruction) {
    Runtime runtime;
    GameObject* go = GameObject::Create("a");
    // The object is active, so Awake and OnEnable run inside AddComponent; Start and the first
    // Update wait for the Step below.
    Probe* probe = go->AddComponent<Probe>("p");
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    runtime.Step(0.016);
    EXPECT_EQ(log.back(), "p.Start");
    EXPECT_EQ(probe->updates, 1);

    // The Ref turns false once the probe is really gone; the raw pointers must not be used after
    // that.
    Ref<Probe> ref(probe);
    GameObject::Destroy(go);
    EXPECT_TRUE(ref);  // deferred to the end of the frame
    runtime.Step(0.016);
    EXPECT_FALSE(ref);
    EXPECT_EQ(log[log.size() - 2], "p.OnDisable");
    EXPECT_EQ(log.back(), "p.OnDestroy");
}

TEST_F(SceneTest, InactiveObjectsWakeWhenActivatedAndChildrenFollowParents) {
    Runtime runtime;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->GetTransform());
    // Switched off before the probe is added, so Awake is held back along with OnEnable;
    // activating the parent then runs both without a Step.
    parent->SetActive(false);
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(log.back(), "c.OnDisable");
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(SceneTest, SceneLoadKeepsPersistentObjectsAndRaisesActiveSceneChanged) {
    Runtime runtime;
    // Neither registered index, so an event that never fires cannot pass for scene 0 or 1.
    int loadedIndex = -100;
    runtime.Scenes().OnActiveSceneChanged.Add([&](Scene*, Scene* next) { loadedIndex = next->BuildIndex(); });
    runtime.Scenes().RegisterScene(0, "Boot", [](Scene&) { GameObject::Create("boot-only"); });
    runtime.Scenes().RegisterScene(1, "Main", [](Scene&) {
        // Built as a whole: Awake runs once everything exists.
        GameObject* a = GameObject::Create("main-a");
        a->AddComponent<Probe>("m");
        GameObject::Create("main-b");
    });
    runtime.Scenes().LoadScene(0);
    runtime.Step(0.016);
    EXPECT_EQ(loadedIndex, 0);
    GameObject* keeper = GameObject::Create("keeper");
    GameObject::DontDestroyOnLoad(keeper);
    Ref<GameObject> bootOnly(runtime.Scenes().ActiveScene()->Find("boot-only"));
    ASSERT_TRUE(bootOnly);
    runtime.Scenes().LoadScene(1);
    runtime.Step(0.016);
    EXPECT_EQ(loadedIndex, 1);
    EXPECT_FALSE(bootOnly);
    EXPECT_TRUE(Ref<GameObject>(keeper));
    EXPECT_NE(runtime.Scenes().ActiveScene()->Find("main-b"), nullptr);
    EXPECT_EQ(log.front(), "m.Awake");
}

TEST_F(SceneTest, TransformHierarchyKeepsWorldPose) {
    Runtime runtime;
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetLocalPosition({10, 0, 0});
    parent->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    GameObject* child = GameObject::Create("child");
    child->GetTransform()->SetPosition({10, 0, 5});
    // Parenting must rewrite the local position to hold the world one: the offset (0, 0, 5)
    // becomes local (-5, 0, 0) under the turned parent. Had the local values (10, 0, 5) been kept,
    // the child would land at (15, 0, -10).
    child->GetTransform()->SetParent(parent->GetTransform());
    Vector3 p = child->GetTransform()->Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    // Forward (+z) turned 90 degrees about up points along +x.
    Vector3 f = parent->GetTransform()->Forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    EXPECT_EQ(parent->GetTransform()->Find("child"), child->GetTransform());
}
