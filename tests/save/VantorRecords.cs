// The colony's save records as the .NET side of the game declares them. The peer serializes these
// with BinaryFormatter, so the member order here is the order in the file.
using System;
using System.Collections.Generic;

public class VantorConstant {
  public enum TypeConsumable {
    None = 0, CloudCredit = 1, TokenTransaction = 2, UniqueBone = 3, Trash = 4, AsdiumOre = 5,
    SolidAsdium = 6, Corn = 7, RoastedCorn = 8, Bowl = 9, Barrel = 10, Water = 11, CornOil = 12,
    BlackOil = 13, Grits = 14, Grape = 15
  }
  public enum TypeBuilding { None = 0, CoordinateCenter = 1, RestArea = 2, Waremine = 3, Kitchen = 4, Minprod = 5 }
  public enum TypeExtension {
    None = 0, CornField = 1, Campfire = 2, Anvil = 3, Cactus = 4, Minpress = 5, Pumpjack = 6, Vineyard = 7
  }
}

[Serializable]
public class VantorSaveDataCollection {
  public int systemID;
  public bool setting_theFirst;
  public long setting_gameTime;
  public float setting_moveSpeed;
  public bool setting_canZoomView;
  public bool setting_music;
  public bool setting_audio;
  public float setting_lightRotation;
  public int setting_targetQuality;
  public float[] setting_cameraPosition = new float[3];
  public int game_classPoint;
  public long game_dailyReward;
  public List<int> game_tasksFinished = new List<int>();
  public int resource_tokenTransaction;
  public int resource_cloudCredit;
  public int resource_uniqueBone;
  public int resource_trash;
  public int resource_solidAsdium;
  public int resource_grits;
  public int resource_asdiumOre;
  public int resource_corn;
  public int resource_roastedCorn;
  public int resource_barrel;
  public int resource_water;
  public int resource_cornOil;
  public int resource_bowl;
  public int resource_blackOil;
  public int resource_grape;
  public List<VantorExtensionSaveData> extensions = new List<VantorExtensionSaveData>();
  public List<VantorBuildingSaveData> buildings = new List<VantorBuildingSaveData>();
  public List<VantorWorkerData> workers = new List<VantorWorkerData>();

  public VantorSaveDataCollection() {}

  // The copy the game writes: a fresh tag, fresh lists, the same element records.
  public VantorSaveDataCollection(VantorSaveDataCollection other, int tag) {
    systemID = tag;
    setting_theFirst = other.setting_theFirst;
    setting_gameTime = other.setting_gameTime;
    setting_moveSpeed = other.setting_moveSpeed;
    setting_canZoomView = other.setting_canZoomView;
    setting_music = other.setting_music;
    setting_audio = other.setting_audio;
    setting_lightRotation = other.setting_lightRotation;
    setting_targetQuality = other.setting_targetQuality;
    setting_cameraPosition = new float[] { other.setting_cameraPosition[0], other.setting_cameraPosition[1],
                                           other.setting_cameraPosition[2] };
    game_classPoint = other.game_classPoint;
    game_dailyReward = other.game_dailyReward;
    game_tasksFinished = new List<int>(other.game_tasksFinished);
    resource_tokenTransaction = other.resource_tokenTransaction;
    resource_cloudCredit = other.resource_cloudCredit;
    resource_uniqueBone = other.resource_uniqueBone;
    resource_trash = other.resource_trash;
    resource_solidAsdium = other.resource_solidAsdium;
    resource_grits = other.resource_grits;
    resource_asdiumOre = other.resource_asdiumOre;
    resource_corn = other.resource_corn;
    resource_roastedCorn = other.resource_roastedCorn;
    resource_barrel = other.resource_barrel;
    resource_water = other.resource_water;
    resource_cornOil = other.resource_cornOil;
    resource_bowl = other.resource_bowl;
    resource_blackOil = other.resource_blackOil;
    resource_grape = other.resource_grape;
    extensions = new List<VantorExtensionSaveData>(other.extensions);
    buildings = new List<VantorBuildingSaveData>(other.buildings);
    workers = new List<VantorWorkerData>(other.workers);
  }
}

[Serializable]
public class VantorExtensionSaveData {
  public int systemID;
  public VantorConstant.TypeExtension targetExtension;
  public float[] position = new float[3];
  public float[] rotation = new float[4];
  public int currentHealth;
  public int maxHealth;
}

[Serializable]
public class VantorBuildingSaveData {
  public int systemID;
  public VantorConstant.TypeBuilding targetBuilding;
  public float[] position = new float[3];
  public float[] rotation = new float[4];
  public int instanceID;
  public int currentHealth;
  public int maxHealth;
  public VantorConstant.TypeConsumable[] targetResources;

  public VantorBuildingSaveData(int slots) { targetResources = new VantorConstant.TypeConsumable[slots]; }
}

[Serializable]
public class VantorWorkerData {
  public int systemID;
  public float[] position = new float[3];
  public float[] rotation = new float[4];
  public string name;
  public int maxHealth;
  public int currentHealth;
  public int maxEnergy;
  public int currentEnergy;
  public string targetDoorRestArea;
  public string targetJob;
}
