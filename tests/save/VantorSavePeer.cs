// A .NET peer for the save format: writes sample colonies, reads any save file back into the record
// classes (whatever library name the file carries), prints every field, and times itself. Built as
// Vantor.exe, so that its own library name is the game's (mcs -out:Vantor.exe VantorRecords.cs
// VantorSavePeer.cs); --library renames the record classes, not the element types of the lists.
//
//   VantorSavePeer.exe sample NAME OUT [--library NAME] [--types-when-needed]
//   VantorSavePeer.exe dump IN
//   VantorSavePeer.exe rewrite IN OUT            read and write again, as is
//   VantorSavePeer.exe savecopy IN TAG OUT       write the copy the game writes, with a new tag
//   VantorSavePeer.exe bench IN                  time reading and writing IN's records
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

// Maps the game's classes to these records whatever library a file names, and can write them under
// another library name.
class AnyLibraryBinder : SerializationBinder {
  readonly string writeLibrary;
  public AnyLibraryBinder(string library) { writeLibrary = library; }

  static Type Record(string name) {
    if (name == "System.Int32") return typeof(int);
    return typeof(VantorSaveDataCollection).Assembly.GetType(name, false);
  }

  public override Type BindToType(string assemblyName, string typeName) {
    const string list = "System.Collections.Generic.List`1[[";
    if (typeName.StartsWith(list)) {
      string arg = typeName.Substring(list.Length);
      int comma = arg.IndexOfAny(new[] { ',', ']' });
      Type element = Record(arg.Substring(0, comma).Trim());
      if (element != null) return typeof(List<>).MakeGenericType(element);
    }
    if (assemblyName.StartsWith("mscorlib")) return null;
    return Record(typeName);
  }

  public override void BindToName(Type type, out string assemblyName, out string typeName) {
    assemblyName = null;
    typeName = null;
    if (writeLibrary == null) return;
    if (type.Assembly == typeof(VantorSaveDataCollection).Assembly) {
      assemblyName = writeLibrary;
    } else if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(List<>) &&
               type.GetGenericArguments()[0].Assembly == typeof(VantorSaveDataCollection).Assembly) {
      typeName = "System.Collections.Generic.List`1[[" + type.GetGenericArguments()[0].FullName + ", " +
                 writeLibrary + "]]";
    }
  }
}

static class Peer {
  static BinaryFormatter Formatter(string library, bool typesWhenNeeded) {
    var f = new BinaryFormatter();
    f.Binder = new AnyLibraryBinder(library);
    if (typesWhenNeeded) f.TypeFormat = FormatterTypeStyle.TypesWhenNeeded;
    return f;
  }

  static VantorSaveDataCollection Read(byte[] bytes) {
    using (var s = new MemoryStream(bytes)) return (VantorSaveDataCollection)Formatter(null, false).Deserialize(s);
  }

  static byte[] Write(VantorSaveDataCollection record, string library, bool typesWhenNeeded) {
    using (var s = new MemoryStream()) {
      Formatter(library, typesWhenNeeded).Serialize(s, record);
      return s.ToArray();
    }
  }

  // --- Samples. Strings that should be distinct objects are built at run time; equal literals are
  // one object in .NET, and the file shares them.
  static string Built(string s) { return new StringBuilder(s).ToString(); }

  static float[] V(params float[] v) { return v; }

  static VantorSaveDataCollection Sample(string name) {
    var r = new VantorSaveDataCollection();
    if (name == "empty") return r;
    if (name == "full") {
      r.systemID = -123456789;
      r.setting_theFirst = false;
      r.setting_gameTime = long.MaxValue;
      r.setting_moveSpeed = 0.1f;
      r.setting_canZoomView = true;
      r.setting_music = false;
      r.setting_audio = true;
      r.setting_lightRotation = float.NaN;
      r.setting_targetQuality = 2;
      r.setting_cameraPosition = V(-0.0f, float.PositiveInfinity, 1e-45f);
      r.game_classPoint = int.MinValue;
      r.game_dailyReward = -1;
      r.game_tasksFinished.Add(3);
      r.game_tasksFinished.Add(7);
      r.game_tasksFinished.Add(-2);
      r.resource_tokenTransaction = 1; r.resource_cloudCredit = 2; r.resource_uniqueBone = 3;
      r.resource_trash = 2500; r.resource_solidAsdium = 5; r.resource_grits = 6; r.resource_asdiumOre = 7;
      r.resource_corn = 8; r.resource_roastedCorn = 9; r.resource_barrel = 10; r.resource_water = -2;
      r.resource_cornOil = 12; r.resource_bowl = 13; r.resource_blackOil = int.MaxValue; r.resource_grape = 15;
      for (int k = 0; k <= 8; ++k) {
        var e = new VantorExtensionSaveData();
        e.systemID = r.systemID;
        e.targetExtension = (VantorConstant.TypeExtension)(k == 8 ? 99 : k);
        e.position = V(k, -k * 0.5f, 1000000.0f);
        e.rotation = V(0, 0.70710677f, 0, 0.70710677f);
        e.currentHealth = 100 - k;
        e.maxHealth = 100;
        r.extensions.Add(e);
        if (k == 4) r.extensions.Add(null);
      }
      var rest = new VantorBuildingSaveData(0);
      rest.systemID = r.systemID;
      rest.targetBuilding = VantorConstant.TypeBuilding.RestArea;
      rest.instanceID = -1234;
      rest.currentHealth = 50;
      rest.maxHealth = 80;
      r.buildings.Add(rest);
      var kitchen = new VantorBuildingSaveData(3);
      kitchen.systemID = 42;
      kitchen.targetBuilding = VantorConstant.TypeBuilding.Kitchen;
      kitchen.targetResources[0] = VantorConstant.TypeConsumable.RoastedCorn;
      kitchen.targetResources[1] = VantorConstant.TypeConsumable.Grits;
      kitchen.targetResources[2] = (VantorConstant.TypeConsumable)(-7);
      kitchen.instanceID = int.MaxValue;
      kitchen.position = V(1.5f, 2.5f, 3.5f);
      r.buildings.Add(kitchen);
      var odd = new VantorBuildingSaveData(1);
      odd.targetBuilding = (VantorConstant.TypeBuilding)77;
      odd.position = new float[0];
      odd.rotation = V(1, 2, 3, 4, 5);
      r.buildings.Add(odd);
      r.buildings.Add(null);
      r.buildings.Add(null);
      string[] names = { "Ann", "Ñandú", "工人 🚀", new string('x', 300), new string('é', 9000), "", "" };
      for (int k = 0; k < names.Length + 2; ++k) {
        var w = new VantorWorkerData();
        w.systemID = k == 1 ? 7 : r.systemID;
        w.position = V(k, 0, -k);
        w.rotation = V(0, 0, 0, 1);
        w.name = k < names.Length ? Built(names[k]) : null;
        w.maxHealth = 100; w.currentHealth = 90 - k; w.maxEnergy = 60; w.currentEnergy = k;
        w.targetDoorRestArea = k % 3 == 0 ? null : (k % 3 == 1 ? "" : Built("door" + (k % 2 + 1) + "-restarea-1234"));
        w.targetJob = k % 2 == 0 ? Built("door" + k + "-kitchen" + int.MaxValue) : (k == 5 ? "" : null);
        r.workers.Add(w);
      }
      return r;
    }
    if (name == "shared") {
      // One record listed twice, and door names that are one literal.
      var w = new VantorWorkerData();
      w.name = "Budi";
      w.targetDoorRestArea = "door1-restarea5";
      w.targetJob = "door1-restarea5";
      r.workers.Add(w);
      r.workers.Add(w);
      var v = new VantorWorkerData();
      v.name = "Budi";
      v.targetDoorRestArea = "";
      v.targetJob = "door1-restarea5";
      r.workers.Add(v);
      return r;
    }
    if (name == "interned") {
      // Names interned, so that workers of one name hold one string; door names that are one
      // literal, in both door members of a worker and across workers; a job door that is the
      // worker's own name; the same record listed again between them; an empty name and empty doors.
      string[] first = { "Budi", "Sari", "Wayan", "" };
      VantorWorkerData again = null;
      for (int k = 0; k < 40; ++k) {
        var w = new VantorWorkerData();
        w.systemID = k;
        w.name = string.Intern(Built(first[k % 4] + (k % 3 == 0 ? "" : " " + (k % 5))));
        w.targetDoorRestArea = k % 3 == 0 ? null : "door1-restarea5";
        w.targetJob = k % 4 == 1 ? "door1-restarea5" : (k % 4 == 2 ? w.name : Built("door2-kitchen" + k));
        r.workers.Add(w);
        if (k == 7) again = w;
        if (k % 9 == 8) r.workers.Add(again);
      }
      return r;
    }
    if (name == "many") {
      var rnd = new Random(5);
      for (int k = 0; k < 700; ++k) {
        var w = new VantorWorkerData();
        w.systemID = rnd.Next(int.MinValue, int.MaxValue);
        w.position = V((float)rnd.NextDouble() * 100, 0, (float)rnd.NextDouble() * -100);
        w.name = Built("Worker " + k);
        w.targetDoorRestArea = k % 4 == 0 ? null : Built("door1-restarea" + k);
        w.targetJob = k % 5 == 0 ? null : Built("door2-minprod" + (k * 7));
        r.workers.Add(w);
      }
      for (int k = 0; k < 300; ++k) r.game_tasksFinished.Add(k * 3);
      return r;
    }
    throw new ArgumentException("no sample " + name);
  }

  // --- Every field, one per line; floats as their bits, strings as UTF-8 hex, so that two programs
  // can compare their views of a file exactly.
  static string F(float f) { return BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString("x8"); }
  static string Floats(float[] v) {
    if (v == null) return "null";
    var parts = new string[v.Length];
    for (int i = 0; i < v.Length; ++i) parts[i] = F(v[i]);
    return "[" + string.Join(",", parts) + "]";
  }
  static string S(string s) {
    if (s == null) return "null";
    var sb = new StringBuilder("\"");
    foreach (byte b in Encoding.UTF8.GetBytes(s)) sb.Append(b.ToString("x2"));
    return sb.Append('"').ToString();
  }
  static string B(bool b) { return b ? "1" : "0"; }
  static int Version<T>(List<T> list) {
    return (int)typeof(List<T>).GetField("_version", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(list);
  }
  static void Shape<T>(StringBuilder o, string name, List<T> list) {
    o.AppendFormat("{0}.count={1}\n{0}.capacity={2}\n{0}.version={3}\n", name, list.Count, list.Capacity,
                   Version(list));
  }

  static string Dump(VantorSaveDataCollection r) {
    var o = new StringBuilder();
    o.AppendFormat("systemID={0}\n", r.systemID);
    o.AppendFormat("setting_theFirst={0}\n", B(r.setting_theFirst));
    o.AppendFormat("setting_gameTime={0}\n", r.setting_gameTime);
    o.AppendFormat("setting_moveSpeed={0}\n", F(r.setting_moveSpeed));
    o.AppendFormat("setting_canZoomView={0}\n", B(r.setting_canZoomView));
    o.AppendFormat("setting_music={0}\n", B(r.setting_music));
    o.AppendFormat("setting_audio={0}\n", B(r.setting_audio));
    o.AppendFormat("setting_lightRotation={0}\n", F(r.setting_lightRotation));
    o.AppendFormat("setting_targetQuality={0}\n", r.setting_targetQuality);
    o.AppendFormat("setting_cameraPosition={0}\n", Floats(r.setting_cameraPosition));
    o.AppendFormat("game_classPoint={0}\n", r.game_classPoint);
    o.AppendFormat("game_dailyReward={0}\n", r.game_dailyReward);
    Shape(o, "game_tasksFinished", r.game_tasksFinished);
    o.AppendFormat("game_tasksFinished=[{0}]\n", string.Join(",", r.game_tasksFinished));
    int[] res = { r.resource_tokenTransaction, r.resource_cloudCredit, r.resource_uniqueBone, r.resource_trash,
                  r.resource_solidAsdium, r.resource_grits, r.resource_asdiumOre, r.resource_corn,
                  r.resource_roastedCorn, r.resource_barrel, r.resource_water, r.resource_cornOil,
                  r.resource_bowl, r.resource_blackOil, r.resource_grape };
    o.AppendFormat("resources=[{0}]\n", string.Join(",", res));
    Shape(o, "extensions", r.extensions);
    for (int i = 0; i < r.extensions.Count; ++i) {
      var e = r.extensions[i];
      if (e == null) { o.AppendFormat("extensions[{0}]=null\n", i); continue; }
      o.AppendFormat("extensions[{0}]={1} {2} {3} {4} {5} {6}\n", i, e.systemID, (int)e.targetExtension,
                     Floats(e.position), Floats(e.rotation), e.currentHealth, e.maxHealth);
    }
    Shape(o, "buildings", r.buildings);
    for (int i = 0; i < r.buildings.Count; ++i) {
      var b = r.buildings[i];
      if (b == null) { o.AppendFormat("buildings[{0}]=null\n", i); continue; }
      string kinds = "null";
      if (b.targetResources != null) {
        var parts = new string[b.targetResources.Length];
        for (int k = 0; k < parts.Length; ++k) parts[k] = ((int)b.targetResources[k]).ToString();
        kinds = "[" + string.Join(",", parts) + "]";
      }
      o.AppendFormat("buildings[{0}]={1} {2} {3} {4} {5} {6} {7} {8}\n", i, b.systemID, (int)b.targetBuilding,
                     Floats(b.position), Floats(b.rotation), b.instanceID, b.currentHealth, b.maxHealth, kinds);
    }
    Shape(o, "workers", r.workers);
    for (int i = 0; i < r.workers.Count; ++i) {
      var w = r.workers[i];
      if (w == null) { o.AppendFormat("workers[{0}]=null\n", i); continue; }
      o.AppendFormat("workers[{0}]={1} {2} {3} {4} {5} {6} {7} {8} {9} {10}\n", i, w.systemID, Floats(w.position),
                     Floats(w.rotation), S(w.name), w.maxHealth, w.currentHealth, w.maxEnergy, w.currentEnergy,
                     S(w.targetDoorRestArea), S(w.targetJob));
    }
    return o.ToString();
  }

  // --- Timing: the median of several runs, as many as fit in about two seconds.
  static double Median(Action run, double budgetMs) {
    var times = new List<double>();
    var total = Stopwatch.StartNew();
    while (times.Count < 15 && (times.Count < 3 || total.Elapsed.TotalMilliseconds < budgetMs)) {
      var one = Stopwatch.StartNew();
      run();
      times.Add(one.Elapsed.TotalMilliseconds);
      if (one.Elapsed.TotalMilliseconds > budgetMs) break;
    }
    times.Sort();
    return times[times.Count / 2];
  }

  static void Bench(byte[] bytes) {
    var record = Read(bytes);  // also the warm-up of both directions
    Write(record, null, false);
    double read = Median(() => Read(bytes), 2000);
    double write = Median(() => Write(record, null, false), 2000);
    Console.WriteLine("bytes={0} workers={1} write_ms={2:F3} read_ms={3:F3}", bytes.Length, record.workers.Count,
                      write, read);
  }

  static int Main(string[] args) {
    try {
      string library = null;
      bool typesWhenNeeded = false;
      var rest = new List<string>();
      for (int i = 0; i < args.Length; ++i) {
        if (args[i] == "--library") library = args[++i];
        else if (args[i] == "--types-when-needed") typesWhenNeeded = true;
        else rest.Add(args[i]);
      }
      switch (rest[0]) {
        case "sample":
          File.WriteAllBytes(rest[2], Write(Sample(rest[1]), library, typesWhenNeeded));
          return 0;
        case "dump":
          Console.Write(Dump(Read(File.ReadAllBytes(rest[1]))));
          return 0;
        case "rewrite":
          File.WriteAllBytes(rest[2], Write(Read(File.ReadAllBytes(rest[1])), library, typesWhenNeeded));
          return 0;
        case "savecopy":
          var copy = new VantorSaveDataCollection(Read(File.ReadAllBytes(rest[1])), int.Parse(rest[2]));
          File.WriteAllBytes(rest[3], Write(copy, library, typesWhenNeeded));
          return 0;
        case "bench":
          Bench(File.ReadAllBytes(rest[1]));
          return 0;
      }
      Console.Error.WriteLine("unknown command " + rest[0]);
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine(e);
      return 1;
    }
  }
}
