object SDIForm: TSDIForm
  Left = 192
  Top = 107
  Caption = 'Korvex Form Designer Pro'
  ClientHeight = 514
  ClientWidth = 849
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Menu = MainMenu1
  OldCreateOrder = False
  ShowHint = True
  WindowState = wsMaximized
  OnClose = FormClose
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object ControlBar1: TControlBar
    Left = 0
    Top = 0
    Width = 849
    Height = 64
    Align = alTop
    AutoSize = True
    RowSize = 30
    TabOrder = 0
    OnBandMove = ControlBar1BandMove
    object ToolBar2: TToolBar
      Left = 11
      Top = 2
      Width = 104
      Height = 24
      Align = alNone
      AutoSize = True
      ButtonHeight = 24
      ButtonWidth = 24
      Caption = 'ToolBar2'
      EdgeBorders = []
      Flat = True
      Images = ImageList1
      TabOrder = 0
      object ToolButton1: TToolButton
        Left = 0
        Top = 0
        Action = FileNew
      end
      object ToolButton2: TToolButton
        Left = 24
        Top = 0
        Action = FileOpen
      end
      object ToolButton3: TToolButton
        Left = 48
        Top = 0
        Action = FileSave
      end
      object ToolButton4: TToolButton
        Left = 72
        Top = 0
        Width = 8
        Caption = 'ToolButton4'
        ImageIndex = 3
        Style = tbsSeparator
      end
      object ToolButton5: TToolButton
        Left = 80
        Top = 0
        Action = DesignMode
      end
    end
    object ToolBar1: TToolBar
      Left = 130
      Top = 2
      Width = 184
      Height = 24
      Align = alNone
      AutoSize = True
      ButtonHeight = 24
      ButtonWidth = 24
      Caption = 'ToolBar1'
      EdgeBorders = []
      Flat = True
      Images = ImageList1
      TabOrder = 1
      object ToolButton6: TToolButton
        Left = 0
        Top = 0
        Action = dsnCopy1
      end
      object ToolButton7: TToolButton
        Left = 24
        Top = 0
        Action = dsnCut1
      end
      object ToolButton8: TToolButton
        Left = 48
        Top = 0
        Action = dsnPaste1
      end
      object ToolButton9: TToolButton
        Left = 72
        Top = 0
        Action = dsnDelete1
      end
      object ToolButton10: TToolButton
        Left = 96
        Top = 0
        Width = 8
        Caption = 'ToolButton10'
        ImageIndex = 4
        Style = tbsSeparator
      end
      object ToolButton11: TToolButton
        Left = 104
        Top = 0
        Action = dsnUndo1
      end
      object ToolButton12: TToolButton
        Left = 128
        Top = 0
        Action = dsnRedo1
      end
      object ToolButton13: TToolButton
        Left = 152
        Top = 0
        Width = 8
        Caption = 'ToolButton13'
        ImageIndex = 7
        Style = tbsSeparator
      end
      object ToolButton14: TToolButton
        Left = 160
        Top = 0
        Action = dsnLockControls1
      end
    end
    object ToolBar3: TToolBar
      Left = 11
      Top = 32
      Width = 288
      Height = 24
      Align = alNone
      AutoSize = True
      ButtonHeight = 24
      ButtonWidth = 24
      Caption = 'ToolBar3'
      EdgeBorders = []
      Flat = True
      Images = ImageList1
      TabOrder = 2
      object ToolButton15: TToolButton
        Left = 0
        Top = 0
        Action = dsnAlignToGrid1
      end
      object ToolButton16: TToolButton
        Left = 24
        Top = 0
        Action = dsnBringToFront1
      end
      object ToolButton17: TToolButton
        Left = 48
        Top = 0
        Width = 8
        Caption = 'ToolButton17'
        ImageIndex = 2
        Style = tbsSeparator
      end
      object ToolButton18: TToolButton
        Left = 56
        Top = 0
        Action = dsnSendToBack1
      end
      object ToolButton19: TToolButton
        Left = 80
        Top = 0
        Action = dsnAlignmentDlg1
      end
      object ToolButton20: TToolButton
        Left = 104
        Top = 0
        Action = dsnSizeDlg1
      end
      object ToolButton21: TToolButton
        Left = 128
        Top = 0
        Action = dsnScale1
      end
      object ToolButton22: TToolButton
        Left = 152
        Top = 0
        Action = dsnTabOrderDlg1
      end
      object ToolButton23: TToolButton
        Left = 176
        Top = 0
        Action = dsnCreationOrderDlg1
      end
      object ToolButton24: TToolButton
        Left = 200
        Top = 0
        Width = 8
        Caption = 'ToolButton24'
        ImageIndex = 9
        Style = tbsSeparator
      end
      object ToolButton25: TToolButton
        Left = 208
        Top = 0
        Action = dsnTextEditMode1
      end
      object ToolButton26: TToolButton
        Left = 232
        Top = 0
        Width = 8
        Caption = 'ToolButton26'
        ImageIndex = 11
        Style = tbsSeparator
      end
      object ToolButton27: TToolButton
        Left = 240
        Top = 0
        Action = dsnGroupControls1
      end
      object ToolButton28: TToolButton
        Left = 264
        Top = 0
        Action = dsnUngroupControls1
      end
    end
    object PaletteTab1: TPanel
      Left = 343
      Top = 2
      Width = 502
      Height = 56
      Align = alRight
      BevelOuter = bvNone
      ParentShowHint = False
      ShowHint = True
      TabOrder = 3
    end
  end
  object PageControl2: TPageControl
    Left = 0
    Top = 64
    Width = 225
    Height = 450
    ActivePage = TabSheet2
    Align = alLeft
    TabOrder = 1
    object TabSheet1: TTabSheet
      Caption = 'Inspector'
      object ObjectInspector: TPanel
        Left = 0
        Top = 0
        Width = 217
        Height = 422
        Align = alClient
        BevelOuter = bvNone
        TabOrder = 0
      end
    end
    object TabSheet2: TTabSheet
      Caption = 'Object Tree'
      object ObjectTreeFrame1: TPanel
        Left = 0
        Top = 0
        Width = 217
        Height = 422
        Align = alClient
        BevelOuter = bvNone
        TabOrder = 0
      end
    end
    object TabSheet3: TTabSheet
      Caption = 'Tool Palette'
      object PaletteFrame1: TPanel
        Left = 0
        Top = 0
        Width = 217
        Height = 422
        Align = alClient
        BevelOuter = bvNone
        TabOrder = 0
      end
    end
  end
  object Splitter1: TSplitter
    Left = 225
    Top = 64
    Width = 3
    Height = 450
    Color = clAppWorkSpace
    ParentColor = False
  end
  object PageControl1: TPageControl
    Left = 228
    Top = 64
    Width = 621
    Height = 450
    Align = alClient
    TabOrder = 2
    OnChange = PageControl1Change
  end
  object MainMenu1: TMainMenu
    Images = ImageList1
    Left = 264
    Top = 96
    object File1: TMenuItem
      Caption = '&File'
      object New1: TMenuItem
        Action = FileNew
      end
      object Open1: TMenuItem
        Action = FileOpen
      end
      object Mergewithcurrent1: TMenuItem
        Action = FileMerge
      end
      object Save1: TMenuItem
        Action = FileSave
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Close1: TMenuItem
        Action = FileClose
      end
      object CloseAll1: TMenuItem
        Action = FileCloseAll
      end
      object N2: TMenuItem
        Caption = '-'
      end
      object Exit1: TMenuItem
        Caption = 'Exit'
        ImageIndex = 16
        OnClick = Exit1Click
      end
    end
    object Edit1: TMenuItem
      Caption = '&Edit'
      object Undo1: TMenuItem
        Action = dsnUndo1
      end
      object Redo1: TMenuItem
        Action = dsnRedo1
      end
      object N3: TMenuItem
        Caption = '-'
      end
      object Copy1: TMenuItem
        Action = dsnCopy1
      end
      object Cut1: TMenuItem
        Action = dsnCut1
      end
      object Paste1: TMenuItem
        Action = dsnPaste1
      end
      object Delete1: TMenuItem
        Action = dsnDelete1
      end
      object SelectAll1: TMenuItem
        Action = dsnSelectAll1
      end
      object N4: TMenuItem
        Caption = '-'
      end
      object GroupControls1: TMenuItem
        Action = dsnGroupControls1
      end
      object UngroupControls1: TMenuItem
        Action = dsnUngroupControls1
      end
    end
    object Design1: TMenuItem
      Caption = '&Design'
      object Aligntogrid1: TMenuItem
        Action = dsnAlignToGrid1
      end
      object Bringtofront1: TMenuItem
        Action = dsnBringToFront1
      end
      object Sendtoback1: TMenuItem
        Action = dsnSendToBack1
      end
      object Align1: TMenuItem
        Action = dsnAlignmentDlg1
      end
      object Size1: TMenuItem
        Action = dsnSizeDlg1
      end
      object Scale1: TMenuItem
        Action = dsnScale1
      end
      object Taborder1: TMenuItem
        Action = dsnTabOrderDlg1
      end
      object CreationOrder1: TMenuItem
        Action = dsnCreationOrderDlg1
      end
      object ShowTabOrder1: TMenuItem
        Action = dsnShowTabOrder1
      end
      object Filpchildren1: TMenuItem
        Caption = 'Flip children'
        object All1: TMenuItem
          Action = dsnFlipChildrenAll1
        end
        object Selected1: TMenuItem
          Action = dsnFlipChildren1
        end
      end
      object LockControls1: TMenuItem
        Action = dsnLockControls1
      end
      object N5: TMenuItem
        Caption = '-'
      end
      object EditText1: TMenuItem
        Action = dsnTextEditMode1
      end
      object ReadOnly1: TMenuItem
        Action = actReadOnly
      end
      object BDSStyle1: TMenuItem
        Action = actBDSStyle
      end
    end
    object Tools1: TMenuItem
      Caption = '&Tools'
      object InspectorOptions1: TMenuItem
        Caption = 'Inspector Options ...'
        Enabled = False
        OnClick = InspectorOptions1Click
      end
      object CustomizePalette1: TMenuItem
        Caption = 'Customize Palette ...'
        Enabled = False
        OnClick = CustomizePalette1Click
      end
      object Designeroptions1: TMenuItem
        Caption = 'Designer options ...'
        Enabled = False
        OnClick = Designeroptions1Click
      end
    end
    object N5: TMenuItem
      Caption = '&?'
      object About1: TMenuItem
        Action = DsnAbout
      end
    end
  end
  object ActionList1: TActionList
    Images = ImageList1
    Left = 296
    Top = 96
    object FileNew: TAction
      Category = 'File'
      Caption = 'New'
      ImageIndex = 18
      ShortCut = 16462
      OnExecute = FileNewExecute
    end
    object FileOpen: TAction
      Category = 'File'
      Caption = 'Open'
      ImageIndex = 17
      ShortCut = 16463
      OnExecute = FileOpenExecute
    end
    object FileSave: TAction
      Category = 'File'
      Caption = 'Save'
      ImageIndex = 14
      ShortCut = 16467
      OnExecute = FileSaveExecute
      OnUpdate = FileSaveUpdate
    end
    object FileMerge: TAction
      Category = 'File'
      Caption = 'Merge with current'
      OnExecute = FileMergeExecute
      OnUpdate = FileCloseUpdate
    end
    object FileClose: TAction
      Category = 'File'
      Caption = 'Close'
      ShortCut = 16471
      OnExecute = FileCloseExecute
      OnUpdate = FileCloseUpdate
    end
    object FileCloseAll: TAction
      Category = 'File'
      Caption = 'Close All'
      OnExecute = FileCloseAllExecute
      OnUpdate = FileCloseUpdate
    end
    object DesignMode: TAction
      Category = 'KX Designer'
      Caption = 'Design mode'
      ImageIndex = 12
      OnExecute = DesignModeExecute
      OnUpdate = DesignModeUpdate
    end
    object DsnAbout: TAction
      Category = 'KX Designer'
      Caption = 'About...'
      OnExecute = DsnAboutExecute
    end
    object actBDSStyle: TAction
      Category = 'KX Designer'
      AutoCheck = True
      Caption = 'BDS Style'
      OnExecute = actBDSStyleExecute
      OnUpdate = actBDSStyleUpdate
    end
    object actReadOnly: TAction
      Category = 'KX Designer'
      Caption = 'Read Only'
      OnExecute = actReadOnlyExecute
      OnUpdate = actReadOnlyUpdate
    end
    object dsnAlignToGrid1: TdsnAlignToGrid
      Category = 'KX Designer'
      Caption = 'Align to grid'
      Enabled = False
      Hint = 'Align to grid'
      ImageIndex = 0
    end
    object dsnBringToFront1: TdsnBringToFront
      Category = 'KX Designer'
      Caption = 'Bring to front'
      Enabled = False
      Hint = 'Bring to front'
      ImageIndex = 1
    end
    object dsnSendToBack1: TdsnSendToBack
      Category = 'KX Designer'
      Caption = 'Send to back'
      Enabled = False
      Hint = 'Send to back'
      ImageIndex = 2
    end
    object dsnAlignmentDlg1: TdsnAlignmentDlg
      Category = 'KX Designer'
      Caption = 'Align...'
      Enabled = False
      Hint = 'Align...'
      ImageIndex = 3
    end
    object dsnSizeDlg1: TdsnSizeDlg
      Category = 'KX Designer'
      Caption = 'Size...'
      Enabled = False
      Hint = 'Size...'
      ImageIndex = 4
    end
    object dsnScale1: TdsnScale
      Category = 'KX Designer'
      Caption = 'Scale...'
      Enabled = False
      Hint = 'Scale...'
      ImageIndex = 5
    end
    object dsnTabOrderDlg1: TdsnTabOrderDlg
      Category = 'KX Designer'
      Caption = 'Tab order...'
      Enabled = False
      Hint = 'Tab order...'
      ImageIndex = 6
    end
    object dsnCreationOrderDlg1: TdsnCreationOrderDlg
      Category = 'KX Designer'
      Caption = 'Creation Order...'
      Enabled = False
      Hint = 'Creation Order...'
      ImageIndex = 7
    end
    object dsnFlipChildrenAll1: TdsnFlipChildrenAll
      Category = 'KX Designer'
      Caption = 'Flip all children'
      Hint = 'Flip all children'
    end
    object dsnFlipChildren1: TdsnFlipChildren
      Category = 'KX Designer'
      Caption = 'Flip children'
      Hint = 'Flip children'
    end
    object dsnCopy1: TdsnCopy
      Category = 'KX Designer'
      Caption = 'Copy'
      Enabled = False
      Hint = 'Copy'
      ImageIndex = 8
    end
    object dsnCut1: TdsnCut
      Category = 'KX Designer'
      Caption = 'Cut'
      Enabled = False
      Hint = 'Cut'
      ImageIndex = 9
    end
    object dsnDelete1: TdsnDelete
      Category = 'KX Designer'
      Caption = 'Delete'
      Hint = 'Delete'
      ImageIndex = 10
      ShortCut = 16430
    end
    object dsnPaste1: TdsnPaste
      Category = 'KX Designer'
      Caption = 'Paste'
      Hint = 'Paste'
      ImageIndex = 11
    end
    object dsnLockControls1: TdsnLockControls
      Category = 'KX Designer'
      Caption = 'Lock Controls'
      Enabled = False
      Hint = 'Lock Controls'
      ImageIndex = 13
    end
    object dsnSelectAll1: TdsnSelectAll
      Category = 'KX Designer'
      Caption = 'Select All'
      Hint = 'Select All'
      ShortCut = 16449
    end
    object dsnUndo1: TdsnUndo
      Category = 'KX Designer'
      Caption = '&Undo'
      Enabled = False
      Hint = 'Undo'
      ImageIndex = 19
      ShortCut = 16474
    end
    object dsnRedo1: TdsnRedo
      Category = 'KX Designer'
      Caption = '&Redo'
      Enabled = False
      Hint = 'Redo'
      ImageIndex = 20
      ShortCut = 24666
    end
    object dsnTextEditMode1: TdsnTextEditMode
      Category = 'KX Designer'
      Caption = 'Edit Text'
      Enabled = False
      Hint = 'Text Edit Mode'
      ImageIndex = 21
    end
    object dsnGroupControls1: TdsnGroupControls
      Category = 'KX Designer'
      Caption = 'Group Controls'
      Enabled = False
      Hint = 'Group selected controls'
      ImageIndex = 22
    end
    object dsnUngroupControls1: TdsnUngroupControls
      Category = 'KX Designer'
      Caption = 'Ungroup Controls'
      Enabled = False
      Hint = 'Ungroup selected controls'
      ImageIndex = 23
    end
    object dsnShowTabOrder1: TdsnShowTabOrder
      Category = 'KX Designer'
      Caption = 'Show Tab Order'
      Hint = 'Show Tab Order'
    end
  end
  object ImageList1: TImageList
    Left = 328
    Top = 96
  end
  object OD: TOpenDialog
    DefaultExt = 'dfm'
    Filter = 'Form resource (*.dfm)|*.dfm|All files (*.*)|*.*'
    Title = 'Open form'
    Left = 360
    Top = 96
  end
  object SD: TSaveDialog
    DefaultExt = 'dfm'
    Filter = 'Form resource (*.dfm)|*.dfm|All files (*.*)|*.*'
    Title = 'Save form'
    Left = 392
    Top = 96
  end
end
