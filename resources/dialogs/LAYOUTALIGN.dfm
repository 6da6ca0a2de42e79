object AlignmentDlg: TAlignmentDlg
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Alignment'
  ClientHeight = 211
  ClientWidth = 360
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object HorzGroup: TGroupBox
    Left = 8
    Top = 8
    Width = 168
    Height = 158
    Caption = 'Horizontal'
    TabOrder = 0
    object Horz0: TRadioButton
      Left = 10
      Top = 20
      Width = 150
      Height = 17
      Caption = '&No change'
      Checked = True
      TabOrder = 0
      TabStop = True
      Tag = 0
    end
    object Horz1: TRadioButton
      Left = 10
      Top = 42
      Width = 150
      Height = 17
      Caption = '&Left sides'
      TabOrder = 1
      Tag = 1
    end
    object Horz2: TRadioButton
      Left = 10
      Top = 64
      Width = 150
      Height = 17
      Caption = '&Centers'
      TabOrder = 2
      Tag = 2
    end
    object Horz3: TRadioButton
      Left = 10
      Top = 86
      Width = 150
      Height = 17
      Caption = '&Right sides'
      TabOrder = 3
      Tag = 3
    end
    object Horz4: TRadioButton
      Left = 10
      Top = 108
      Width = 150
      Height = 17
      Caption = '&Space equally'
      TabOrder = 4
      Tag = 4
    end
    object Horz5: TRadioButton
      Left = 10
      Top = 130
      Width = 150
      Height = 17
      Caption = 'Center in &window'
      TabOrder = 5
      Tag = 5
    end
  end
  object VertGroup: TGroupBox
    Left = 184
    Top = 8
    Width = 168
    Height = 158
    Caption = 'Vertical'
    TabOrder = 1
    object Vert0: TRadioButton
      Left = 10
      Top = 20
      Width = 150
      Height = 17
      Caption = 'No chan&ge'
      Checked = True
      TabOrder = 0
      TabStop = True
      Tag = 0
    end
    object Vert1: TRadioButton
      Left = 10
      Top = 42
      Width = 150
      Height = 17
      Caption = '&Top sides'
      TabOrder = 1
      Tag = 1
    end
    object Vert2: TRadioButton
      Left = 10
      Top = 64
      Width = 150
      Height = 17
      Caption = 'C&enters'
      TabOrder = 2
      Tag = 2
    end
    object Vert3: TRadioButton
      Left = 10
      Top = 86
      Width = 150
      Height = 17
      Caption = '&Bottoms'
      TabOrder = 3
      Tag = 3
    end
    object Vert4: TRadioButton
      Left = 10
      Top = 108
      Width = 150
      Height = 17
      Caption = 'Space e&qually'
      TabOrder = 4
      Tag = 4
    end
    object Vert5: TRadioButton
      Left = 10
      Top = 130
      Width = 150
      Height = 17
      Caption = 'Center &in window'
      TabOrder = 5
      Tag = 5
    end
  end
  object OKBtn: TButton
    Left = 194
    Top = 176
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 10
  end
  object CancelBtn: TButton
    Left = 277
    Top = 176
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 11
  end
end
